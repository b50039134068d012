// The double-precision textured strip: what record 22 receives (converted
// runs with the caller's attribute pointers, pre-clipped pieces with the
// pre-clip's outputs, floats derived through the rendition's transform), the
// early ends, and the host's matrices it relies on.
#include <gtest/gtest.h>

#include <vector>

#include "front_fixture.h"
#include "triangles/front_rgb32/front_strips.h"

namespace {

using namespace front_test;

// One recorded call of record 22. The raw pointers are kept so that a test can tell the caller's
// own arrays from rebuilt ones; they are compared, not read, after the call. The values behind
// them are copied into the vectors while the call is still running, so that a test need not rely
// on how long a piece's arrays live.
struct Received {
    std::vector<QK_DCI_Point> points;
    const QK_RGB32* colors;
    const QK_Parameter* params;
    int width;
    const float* floats;
    const QK_Vector* normals;
    std::vector<QK_Parameter> param_values;  // n x width
    std::vector<float> float_values;         // n, or none
    QK_Int_Rectangle clip;
    const void* rendition_record;
    int32_t origin_x, origin_y;
};

// Stands in for the 2DI textured action. The action table holds a plain function pointer with no
// room for test state, so the recorder is a static function and its state is static and shared
// between tests.
struct Spy {
    static inline std::vector<Received> calls;
    static inline const Raster_Renderer* renderer = nullptr;

    // Reads n points and n x width parameters, so a caller must pass arrays at least that long;
    // null floats leave float_values empty. The window origin and the clip rectangle are sampled
    // here because both can differ from what the window holds before and after the call.
    static void textured(QK_Owner owner, QK_Rendition_Arg r, int n, const QK_DCI_Point* p, const QK_RGB32* c,
                         const QK_Parameter* q, int width, const float* f, const QK_Vector* v) {
        EXPECT_EQ(owner, renderer);
        Received got{std::vector<QK_DCI_Point>(p, p + n), c, q, width, f, v, {}, {}, (*r)->clip->clip_rectangle,
                     r->get(), renderer->window_origin_x, renderer->window_origin_y};
        got.param_values.assign(q, q + std::size_t(n) * std::size_t(width));
        if (f) got.float_values.assign(f, f + n);
        calls.push_back(got);
    }
    // Must run before the call under test: it forgets earlier calls, so each loop iteration counts
    // from zero, and it remembers the renderer that textured expects as owner and reads the origin
    // from.
    static void install(Front_Window& w) {
        calls.clear();
        renderer = &w.renderer();
        w.renderer().action_table[A_2DI_TEXTURED_POLYTRIANGLE].function = reinterpret_cast<void*>(&textured);
    }
};

// Goes through the window's record for the 3D action, so the tests reach the strip code the way a
// host's call does, and the spy then sees what that code passes on.
void call(Front_Window& w, int n, const QK_Point_D* p, const QK_RGB32* c, const QK_Parameter* q, int width,
          const float* f, const QK_Vector* v) {
    w.call<A_3D_TEXTURED_POLYTRIANGLE>(n, p, c, q, width, f, v);
}

// W = 0.5 z + 2: the point that lands on device z has W = 2 / (1 - 0.5 z),
// worked out by solving z = Z / W for the preimage.
template <class Data>
Data* perspective() {
    // Row 3 produces W: m[3][2] scales z and m[3][3] is the constant. With z = 2 d / (1 - 0.5 d)
    // for device depth d, W is 2 / (1 - 0.5 d), so depths 0, 1 and -2 give 2, 4 and 1, the values
    // the crossing test expects.
    Data* d = new Data(true);
    d->m[3][2] = 0.5f;
    d->m[3][3] = 2.0f;
    return d;
}

constexpr QK_RGB32 kRed = rgba(200, 10, 20, 77);

TEST(TilingTextured, IsInstalledWithTilingInEveryConfiguration) {
    for (const int color_system : {0, 1, 2}) {
        for (const int depth : {0, 16}) {
            Driver_Window w;
            w.window.set_option("Enable Tiling", true);
            w.establish(color_system, depth);
            // Compares the installed pointer itself, for each of the six pairs of color system and
            // depth, so a configuration that fills the record with another function fails here and
            // the message names the pair.
            EXPECT_EQ(w.record(A_3D_TEXTURED_POLYTRIANGLE).function,
                      reinterpret_cast<void*>(&draw_3d_textured_polytriangle))
                << color_system << " " << depth;
        }
    }
}

TEST(TilingTextured, AStripInsideTheBoxKeepsTheCallersPointersAndNoFloats) {
    Front_Window w({.origin = {5, 7}, .tiling = true});
    Spy::install(w);
    w.clip().clip_rectangle = {8, 40, -50, 9};
    // The flags are nonzero and a perspective transform is set, yet the floats are expected to
    // stay null: a strip that needs no pre-clip is handed on without deriving them.
    w.mode().texture_flags = 2;
    w.clip().transform.assign(perspective<QK_Matrix_Double_Data>());
    // The fractions pin down the rounding. 5.5 becomes 6, less the origin 5 is 1; -0.5 becomes 0,
    // less 5 is -5; z 3.5 becomes 4 and -2.5 becomes -2. Rounding halves away from zero would give
    // -6 and -3 for the second point. The values of a million are far outside the window but well
    // within 2^30, so they cause no clipping.
    const QK_Point_D p[4] = {{5.5, 7.49, 3.5}, {-0.5, 20.6, -2.5}, {1e6, -1e6, 0.2}, {9.2, 10, 1e4}};
    const QK_RGB32 colors[4] = {kRed, kRed, kRed, kRed};
    const QK_Parameter params[8] = {};
    const QK_Vector normals[4] = {};
    call(w, 4, p, colors, params, 2, nullptr, normals);
    ASSERT_EQ(Spy::calls.size(), 1u);
    const Received& r = Spy::calls[0];
    const QK_DCI_Point expected[4] = {{1, 0, 4}, {-5, 14, -2}, {999995, -1000007, 0}, {4, 3, 10000}};
    ASSERT_EQ(r.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.points[i].x, expected[i].x);
        EXPECT_EQ(r.points[i].y, expected[i].y);
        EXPECT_EQ(r.points[i].z, expected[i].z);
    }
    // Comparing addresses, not contents, shows that the attribute arrays are passed through
    // without a copy.
    EXPECT_EQ(r.colors, colors);
    EXPECT_EQ(r.params, params);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.floats, nullptr);
    EXPECT_EQ(r.normals, normals);
    // The points already have the origin taken off, so the origin must read zero during the inner
    // call; otherwise it would be subtracted twice. The checks at the end of the test show that 5
    // and 7 are back afterwards.
    EXPECT_EQ(r.origin_x, 0);
    EXPECT_EQ(r.origin_y, 0);
    // {8, 40, -50, 9} minus the origin, clamped into the 16 x 12 window.
    EXPECT_EQ(r.clip.xmin, 3);
    // The right edge 40 - 5 = 35 is cut to the last column 15, the top -50 - 7 = -57 to row 0, and
    // the bottom 9 - 7 = 2 stays.
    EXPECT_EQ(r.clip.xmax, 15);
    EXPECT_EQ(r.clip.ymin, 0);
    EXPECT_EQ(r.clip.ymax, 2);
    // The shifted clip rectangle travels in a separate rendition record, and the caller's own clip
    // still begins at 8 after the call.
    EXPECT_NE(r.rendition_record, w.rendition.get());
    EXPECT_EQ(w.rendition->clip->clip_rectangle.xmin, 8);
    EXPECT_EQ(w.renderer().window_origin_x, 5);
    EXPECT_EQ(w.renderer().window_origin_y, 7);
}

// Triangle 0 inside, 1 to 3 reach beyond 2^30 through point 3, 4 inside.
const QK_Point_D kCrossing[7] = {{10, 10, 0}, {20, 10, 1}, {10, 20, 1}, {3e9, 15, 1},
                                 {30, 30, 1}, {40, 20, 1}, {35, 40, -2}};

// The assertion on the size leaves this helper, not the calling test, but it does keep the loop
// from reading past the shorter vector. EXPECT_FLOAT_EQ allows a few units in the last place,
// which interpolated values need.
void expect_floats(const Received& r, const std::vector<float>& expected) {
    ASSERT_EQ(r.float_values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(r.float_values[i], expected[i]) << i;
}

TEST(TilingTextured, ACrossingStripWithoutFloatsGetsThemThroughTheTransform) {
    for (const int precision : {0, 1}) {
        // Adds the precision to each failure message, since both passes run the same checks on
        // single and double matrix data.
        SCOPED_TRACE(precision);
        Front_Window w({.origin = {4, 6}, .tiling = true});
        Spy::install(w);
        w.mode().texture_flags = 1;
        if (precision == 0) w.clip().transform.assign(perspective<QK_Matrix_Single_Data>());
        else w.clip().transform.assign(perspective<QK_Matrix_Double_Data>());
        // Two slots per point, the same for every point, so that the
        // pre-clip's interpolation leaves them as they are.
        std::vector<QK_Parameter> params;
        for (int k = 0; k < 7; ++k) {
            params.push_back({{0.25f, 0.5f, 0.75f}});
            params.push_back({{1.0f, 2.0f, 3.0f}});
        }
        const QK_RGB32 colors[7] = {kRed, kRed, kRed, kRed, kRed, kRed, kRed};
        call(w, 7, kCrossing, colors, params.data(), 2, nullptr, nullptr);
        // One run for triangle 0, one clipped piece for each of triangles 1 to 3, and one run for
        // triangle 4.
        ASSERT_EQ(Spy::calls.size(), 5u);

        const Received& first = Spy::calls[0];
        ASSERT_EQ(first.points.size(), 3u);
        // Point 0 at (10, 10) less the origin (4, 6).
        EXPECT_EQ(first.points[0].x, 6);
        EXPECT_EQ(first.points[0].y, 4);
        EXPECT_EQ(first.colors, colors);
        EXPECT_EQ(first.params, params.data());
        expect_floats(first, {2.0f, 4.0f, 4.0f});  // z 0, 1, 1

        for (std::size_t k : {1u, 2u, 3u}) {
            const Received& piece = Spy::calls[k];
            // Cutting a triangle by a boundary leaves a polygon of three or more corners, so the
            // exact count is not fixed here. Its corners must no longer exceed 2^30, although
            // point 3 began at 3e9.
            ASSERT_GE(piece.points.size(), 3u);
            for (const QK_DCI_Point& q : piece.points) EXPECT_LE(q.x, 1 << 30);
            EXPECT_NE(piece.colors, nullptr);
            EXPECT_EQ(piece.normals, nullptr);
            EXPECT_EQ(piece.width, 2);
            // Every point of triangles 1 to 3 has z = 1, so W = 4 throughout.
            expect_floats(piece, std::vector<float>(piece.points.size(), 4.0f));
            // With width 2 the slots of corner v sit at 2v and 2v + 1. One component of each is
            // enough to show that the pre-clip keeps the two slots apart and in order.
            for (std::size_t v = 0; v < piece.points.size(); ++v) {
                EXPECT_FLOAT_EQ(piece.param_values[2 * v].p[1], 0.5f);
                EXPECT_FLOAT_EQ(piece.param_values[2 * v + 1].p[2], 3.0f);
            }
        }

        const Received& last = Spy::calls[4];
        ASSERT_EQ(last.points.size(), 3u);
        // The last run begins at strip point 4: 30 - 4 = 26. Its colors therefore start 4 entries
        // in, and its parameters 4 x 2 = 8 entries in.
        EXPECT_EQ(last.points[0].x, 26);
        EXPECT_EQ(last.colors, colors + 4);
        EXPECT_EQ(last.params, params.data() + 8);
        expect_floats(last, {4.0f, 4.0f, 1.0f});  // z 1, 1, -2
        EXPECT_EQ(w.renderer().window_origin_x, 4);
    }
}

TEST(TilingTextured, GivenFloatsOrZeroFlagsAreNotReplaced) {
    const QK_Parameter params[7] = {};
    // One value for all points, so that interpolation at a cut must give 9 again, and a value
    // derived from the transform could not be mistaken for it.
    const float floats[7] = {9, 9, 9, 9, 9, 9, 9};
    for (const bool given : {true, false}) {
        Front_Window w({.tiling = true});
        Spy::install(w);
        // The two passes separate the conditions: floats given while the flags are set must be
        // kept, and with zero flags and no floats none may be derived. Null colors must also stay
        // null in a clipped piece.
        w.mode().texture_flags = given ? 1 : 0;
        call(w, 7, kCrossing, nullptr, params, 1, given ? floats : nullptr, nullptr);
        ASSERT_EQ(Spy::calls.size(), 5u);
        EXPECT_EQ(Spy::calls[0].floats, given ? floats : nullptr);
        EXPECT_EQ(Spy::calls[4].floats, given ? floats + 4 : nullptr);
        EXPECT_EQ(Spy::calls[2].colors, nullptr);
        if (given) expect_floats(Spy::calls[2], std::vector<float>(Spy::calls[2].points.size(), 9.0f));
        else EXPECT_EQ(Spy::calls[2].floats, nullptr);
    }
}

TEST(TilingTextured, WithoutATransformTheIdentityIsUsedAndReleased) {
    Front_Window w({.tiling = true});
    Spy::install(w);
    w.mode().texture_flags = 1;
    const QK_Parameter params[7] = {};
    const int64_t live = qk::live_counted_objects();
    call(w, 7, kCrossing, nullptr, params, 1, nullptr, nullptr);
    EXPECT_EQ(qk::live_counted_objects(), live);
    ASSERT_EQ(Spy::calls.size(), 5u);
    expect_floats(Spy::calls[0], {1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(w.rendition->clip->transform);
}

// Two points have no triangle but are handed on, converted, so that the 2DI
// record can draw them as the strip's edge: (10, 10) and (20, 10) less the
// origin (-3, 9) are (13, 1) and (23, 1). Fewer draw nothing.
TEST(TilingTextured, TwoPointStripsAreHandedOnShorterOnesDrawNothingAndMissingParametersGoToTheHost) {
    Front_Window w({.origin = {-3, 9}, .tiling = true});
    Spy::install(w);
    const QK_Parameter params[3] = {};
    call(w, 2, kCrossing, nullptr, params, 1, nullptr, nullptr);
    ASSERT_EQ(Spy::calls.size(), 1u);
    ASSERT_EQ(Spy::calls[0].points.size(), 2u);
    EXPECT_EQ(Spy::calls[0].points[0].x, 13);
    EXPECT_EQ(Spy::calls[0].points[0].y, 1);
    EXPECT_EQ(Spy::calls[0].points[1].x, 23);
    EXPECT_EQ(Spy::calls[0].points[1].y, 1);
    Spy::calls.clear();
    for (const int count : {1, 0, -4}) call(w, count, kCrossing, nullptr, params, 1, nullptr, nullptr);
    // A count below two is settled before the parameters are looked at: null parameters and width
    // 0 would otherwise send this call to the host, and the log must stay empty.
    call(w, -4, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
    EXPECT_TRUE(qk::call_log().empty());
    EXPECT_TRUE(Spy::calls.empty());
    // With enough points, a zero width and a null parameter array are each reason enough to hand
    // the call to the host's standard action, giving two log entries and nothing at the spy.
    call(w, 3, kCrossing, nullptr, params, 0, nullptr, nullptr);
    call(w, 3, kCrossing, nullptr, nullptr, 1, nullptr, nullptr);
    ASSERT_EQ(qk::call_log().size(), 2u);
    for (const qk::Logged_Call& c : qk::call_log()) {
        EXPECT_EQ(c.record, A_3D_TEXTURED_POLYTRIANGLE);
        EXPECT_EQ(c.function, "QN_Standard_Draw_3D_Textured_Polytriangle");
        EXPECT_EQ(c.count, 3);
    }
    EXPECT_TRUE(Spy::calls.empty());
    EXPECT_EQ(w.renderer().window_origin_x, -3);
    EXPECT_EQ(w.renderer().window_origin_y, 9);
}

TEST(TilingTextured, TheHostAdjointIsTheCofactorTranspose) {
    // Blocks {{1, 2}, {3, 4}} (det -2) and {{1, 0}, {0.5, 2}} (det 2): the
    // adjoint is -4 times the blockwise inverse.
    const double m[4][4] = {{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0.5, 2}};
    const double adjoint[4][4] = {{8, -4, 0, 0}, {-6, 2, 0, 0}, {0, 0, -4, 0}, {0, 0, 1, -2}};
    QK_Matrix single, twice;
    single.allocate(0, false);
    twice.allocate(1, false);
    // The static casts below rely on these precisions, so a mismatch must end the test before any
    // element is touched.
    ASSERT_EQ(single->precision, 0);
    ASSERT_NE(twice->precision, 0);
    auto* s = static_cast<QK_Matrix_Single_Data*>(single.get());
    auto* d = static_cast<QK_Matrix_Double_Data*>(twice.get());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            s->m[r][c] = float(m[r][c]);
            d->m[r][c] = m[r][c];
        }
    Counted_Handle<QK_Matrix_Data> a, b;
    rendition_matrix_adjoint(&single, &a);
    rendition_matrix_adjoint(&twice, &b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->precision, 0);
    EXPECT_NE(b->precision, 0);
    EXPECT_EQ(a->reference_count.load(), 2u);  // the data's and ours
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(static_cast<QK_Matrix_Single_Data*>(a.get())->m[r][c], float(adjoint[r][c]));
            EXPECT_DOUBLE_EQ(static_cast<QK_Matrix_Double_Data*>(b.get())->m[r][c], adjoint[r][c]);
        }
    // (1, 1, 2) goes to (3, 7, 2, 3) and is divided by W = 3.
    QK_Point_D out;
    float w = 0;
    twice.transform({1, 1, 2}, out, &w, 0.0);
    EXPECT_DOUBLE_EQ(out.x, 1.0);
    EXPECT_DOUBLE_EQ(out.y, 7.0 / 3.0);
    EXPECT_DOUBLE_EQ(out.z, 2.0 / 3.0);
    EXPECT_FLOAT_EQ(w, 3.0f);
    // A matrix without data gets single-precision identity data.
    QK_Matrix empty;
    // The adjoint of the identity is the identity, so one diagonal and one other element are
    // checked. The call also fills in the empty matrix itself, not just the result.
    Counted_Handle<QK_Matrix_Data> c;
    rendition_matrix_adjoint(&empty, &c);
    ASSERT_TRUE(empty && c);
    EXPECT_EQ(empty->precision, 0);
    EXPECT_FLOAT_EQ(static_cast<QK_Matrix_Single_Data*>(c.get())->m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(static_cast<QK_Matrix_Single_Data*>(c.get())->m[2][3], 0.0f);
}

}  // namespace
