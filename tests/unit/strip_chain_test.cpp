// The chains of tests at the top of the strip entries: which routine or host
// action receives a call, and that it receives the call's own arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/establish_table.h"
#include "strip_fixture.h"

namespace {

using namespace strip_test;

// Taking the function by value turns it into a pointer, and the cast to void* lets strip entries
// with different parameter lists share one table and be compared with the address held in a
// record.
void* address(auto f) { return reinterpret_cast<void*>(f); }

TEST(StripChain, EstablishInstallsTheStripsOfTheFourDirectColorConfigurations) {
    struct Row {
        int record;
        // The column order must match configurations below, because one index c reads both: c = 2
        // selects {16, false} there and the plain _z entry here.
        void* function[4];  // no depth, no depth blending, depth, depth blending
    };
    const Row rows[] = {
        {A_DC_POLYTRIANGLE,
         {address(draw_dc_polytriangle_rgb32), address(draw_dc_polytriangle_rgb32_blend),
          address(draw_dc_polytriangle_rgb32_z), address(draw_dc_polytriangle_rgb32_z_blend)}},
        {A_DCI_POLYTRIANGLE,
         {address(draw_dci_polytriangle_rgb32), address(draw_dci_polytriangle_rgb32_blend),
          address(draw_dci_polytriangle_rgb32_z), address(draw_dci_polytriangle_rgb32_z_blend)}},
        {A_DC_COLORIZED_POLYTRIANGLE,
         {address(draw_dc_colorized_polytriangle_rgb32), address(draw_dc_colorized_polytriangle_rgb32_blend),
          address(draw_dc_colorized_polytriangle_rgb32_z), address(draw_dc_colorized_polytriangle_rgb32_z_blend)}},
        {A_DCI_COLORIZED_POLYTRIANGLE,
         {address(draw_dci_colorized_polytriangle_rgb32), address(draw_dci_colorized_polytriangle_rgb32_blend),
          address(draw_dci_colorized_polytriangle_rgb32_z), address(draw_dci_colorized_polytriangle_rgb32_z_blend)}},
        {A_DC_GOURAUD_POLYTRIANGLE,
         {address(draw_dc_gouraud_polytriangle_rgb32), address(draw_dc_gouraud_polytriangle_rgb32_blend),
          address(draw_dc_gouraud_polytriangle_rgb32_z), address(draw_dc_gouraud_polytriangle_rgb32_z_blend)}},
        {A_DCI_GOURAUD_POLYTRIANGLE,
         {address(draw_dci_gouraud_polytriangle_rgb32), address(draw_dci_gouraud_polytriangle_rgb32_blend),
          address(draw_dci_gouraud_polytriangle_rgb32_z), address(draw_dci_gouraud_polytriangle_rgb32_z_blend)}},
    };
    // Index c adds depth at 2 and blending at 1, so 3 is depth with blending. Reordering these
    // rows without the function columns would compare the wrong entries.
    const struct {
        int32_t depth;
        bool blending;
    } configurations[4] = {{0, false}, {0, true}, {16, false}, {16, true}};
    for (const Row& row : rows) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "record " << row.record << " configuration " << c);
            // A new window for each pair keeps a record installed by one configuration from
            // satisfying the check for the next.
            Driver_Window w;
            w.establish(1, configurations[c].depth, configurations[c].blending);
            EXPECT_EQ(w.record(row.record).function, row.function[c]);
            // The record has to name this window's renderer as its owner as well as hold the right
            // function.
            EXPECT_EQ(w.record(row.record).owner, &w.renderer());
            EXPECT_EQ(w.record(row.record).enabled, 1u);
        }
    }
}

// --- calls handed to the host ------------------------------------------------------------

const std::vector<QK_DCI_Point> kPoints = {{1, 1, 7}, {5, 1, 8}, {1, 5, 9}, {5, 5, 10}};
// There is one color per point of kPoints. A gouraud strip of four points reads all four, a
// colorized strip reads two, one per triangle, and a single-color strip reads only the first. The
// values all differ, so a shifted or swapped color shows up in the comparison.
const std::vector<QK_RGB32> kColors = {rgba(10, 20, 30, 40), rgba(50, 60, 70, 80), rgba(90, 100, 110, 120),
                                       rgba(130, 140, 150, 160)};

struct Window_Kind {
    const char* name;
    int32_t depth;
    bool blending;
};
// The four combinations of depth and blending, so a test that loops over them reaches the plain,
// blend, z and z_blend entry of a strip kind.
const Window_Kind kWindows[] = {
    {"opaque", 0, false}, {"blending", 0, true}, {"depth", 16, false}, {"depth blending", 16, true}};

// The traces print the enumerator as a number, from 0 for DC_Flat to 5 for DCI_Gouraud. A new
// enumerator must also be added to kCalls, or the loops will not run it.
enum class Call { DC_Flat, DCI_Flat, DC_Colorized, DCI_Colorized, DC_Gouraud, DCI_Gouraud };
const Call kCalls[] = {Call::DC_Flat, Call::DCI_Flat, Call::DC_Colorized, Call::DCI_Colorized, Call::DC_Gouraud,
                       Call::DCI_Gouraud};

bool is_dc(Call c) { return c == Call::DC_Flat || c == Call::DC_Colorized || c == Call::DC_Gouraud; }
bool is_flat(Call c) { return c == Call::DC_Flat || c == Call::DCI_Flat; }
bool is_gouraud(Call c) { return c == Call::DC_Gouraud || c == Call::DCI_Gouraud; }

// Sends one strip through the chosen entry. The flat calls ignore both kColors and single and draw
// in the rendition's own color; the gouraud calls ignore single. A gouraud strip may have at most
// four points, because kColors holds four colors.
void make_call(Strip_Window& w, Call c, const std::vector<QK_DCI_Point>& points, bool single) {
    const std::vector<QK_Point> floats = to_float(points);
    const int n = int(points.size());
    switch (c) {
    case Call::DC_Flat: w.flat(n, floats.data()); break;
    case Call::DCI_Flat: w.flat(n, points.data()); break;
    case Call::DC_Colorized: w.colorized(n, floats.data(), kColors.data(), single); break;
    case Call::DCI_Colorized: w.colorized(n, points.data(), kColors.data(), single); break;
    case Call::DC_Gouraud: w.gouraud(n, floats.data(), kColors.data()); break;
    case Call::DCI_Gouraud: w.gouraud(n, points.data(), kColors.data()); break;
    }
}

// The host saw exactly this call: the window's owner and rendition, the
// points as given, and the colors of the kind.
void expect_forwarded(const Strip_Window& w, const std::string& function, const std::vector<QK_DCI_Point>& points,
                      const std::vector<QK_RGB32>& colors, bool single) {
    // Exactly one logged call is required although the tests forward a call in every iteration, so
    // they depend on the log being empty again for each new Strip_Window. The assertion leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(qk::call_log().size(), 1u);
    const qk::Logged_Call& call = qk::call_log()[0];
    EXPECT_EQ(call.function, function);
    EXPECT_EQ(call.owner, w.owner());
    // This compares pointers, so the host must be given the caller's own rendition. An altered
    // copy would fail even if its contents were equal.
    EXPECT_EQ(call.rendition, w.rendition.get());
    EXPECT_EQ(call.count, int(points.size()));
    // The underscores matter: "_DC_" does not occur in a name containing "_DCI_", while a search
    // for plain "DC" would match both and read the wrong point list.
    if (function.find("_DC_") != std::string::npos) {
        const std::vector<QK_Point> floats = to_float(points);
        // The sizes are asserted before the bytes are compared, so memcmp cannot run past the end
        // of a shorter logged list.
        ASSERT_EQ(call.points.size(), floats.size());
        EXPECT_EQ(std::memcmp(call.points.data(), floats.data(), floats.size() * sizeof(QK_Point)), 0);
    } else {
        ASSERT_EQ(call.dci_points.size(), points.size());
        EXPECT_EQ(std::memcmp(call.dci_points.data(), points.data(), points.size() * sizeof(QK_DCI_Point)), 0);
    }
    ASSERT_EQ(call.colors.size(), colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) EXPECT_RGBA(call.colors[i], colors[i]);
    // Only the colorized actions have a single flag to compare. For the flat and gouraud actions
    // the callers pass false and the value is not looked at.
    if (function.find("Colorized") != std::string::npos) {
        EXPECT_EQ(call.single, single);
    }
}

// What the host receives from an entry that forwards: the colorized and
// gouraud actions their own call; a flat strip reaches the colorized action
// with the drawing color as its one color.
void expect_host_drew(const Strip_Window& w, Call c, const std::vector<QK_DCI_Point>& points, bool single) {
    const std::string flavor = is_dc(c) ? "DC" : "DCI";
    if (is_gouraud(c)) {
        // A gouraud strip carries one color per point, so the expected list is as long as the
        // points: three colors for three points, four for four.
        expect_forwarded(w, "QN_Standard_Draw_" + flavor + "_Gouraud_Polytriangle", points,
                         {kColors.begin(), kColors.begin() + std::ptrdiff_t(points.size())}, false);
    } else if (is_flat(c)) {
        // The flag is true here whatever single the test used, since a flat strip arrives as a
        // colorized strip with one color. That color is read back from the rendition, so it must
        // arrive unmodified.
        expect_forwarded(w, "QN_Standard_Draw_" + flavor + "_Colorized_Polytriangle", points,
                         {w.rendition->color->color}, true);
    } else {
        // A strip of n points has n - 2 triangles and one color for each: four points give two
        // colors, three points give one. With single set, just the first color is expected.
        const std::size_t n = single ? 1 : points.size() - 2;
        expect_forwarded(w, "QN_Standard_Draw_" + flavor + "_Colorized_Polytriangle", points,
                         {kColors.begin(), kColors.begin() + std::ptrdiff_t(n)}, single);
    }
}

const uint8_t kPatternBits[4] = {0x0F, 0xF0, 0x0F, 0xF0};

// The set_up step changes the rendition of a window that already exists, so it runs after
// construction and before the strip is drawn.
struct Pattern_Case {
    const char* name;
    std::function<void(Strip_Window&)> set_up;
};

TEST(StripChain, PatternsTheDriverCannotDrawGoToTheHostUnchanged) {
    // Each of these patterns departs from a usable 8 by 2 pattern with one byte per row in a
    // single field, so each reaches one particular test. In short_rows a width of 9 needs two
    // bytes per row and only one is given. Being static, they can be named in the lambdas without
    // a capture.
    static const User_Pattern null_bits = {nullptr, 8, 2, 1};
    static const User_Pattern no_width = {kPatternBits, 0, 2, 1};
    static const User_Pattern no_height = {kPatternBits, 8, 0, 1};
    static const User_Pattern short_rows = {kPatternBits, 9, 2, 1};
    // Id 74 selects the user pattern, so 75 is the first id beyond it. A user pattern is attached
    // only in the cases that use id 74, and the first of those leaves it out on purpose.
    const Pattern_Case cases[] = {
        {"id 75", [](Strip_Window& w) { w.face().face_pattern = 75; }},
        {"id 1000", [](Strip_Window& w) { w.face().face_pattern = 1000; }},
        {"id -1", [](Strip_Window& w) { w.face().face_pattern = -1; }},
        {"user pattern missing", [](Strip_Window& w) { w.face().face_pattern = 74; }},
        {"user pattern without bits",
         [](Strip_Window& w) {
             w.face().face_pattern = 74;
             w.face().user_pattern = &null_bits;
         }},
        {"user pattern of width 0",
         [](Strip_Window& w) {
             w.face().face_pattern = 74;
             w.face().user_pattern = &no_width;
         }},
        {"user pattern of height 0",
         [](Strip_Window& w) {
             w.face().face_pattern = 74;
             w.face().user_pattern = &no_height;
         }},
        {"user pattern rows too short for its width",
         [](Strip_Window& w) {
             w.face().face_pattern = 74;
             w.face().user_pattern = &short_rows;
         }},
        // Transparency first sends the opaque entries to their blended twins,
        // which hand the pattern to the same host action.
        {"id 75 with transparency",
         [](Strip_Window& w) {
             w.face().face_pattern = 75;
             w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
         }},
        {"id 75 with merge control",
         [](Strip_Window& w) {
             w.face().face_pattern = 75;
             // The expected colors stay those of the caller, so the pattern must be handed over
             // before merge control could change a color.
             w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
         }},
        {"id 75 without depth for the primitive",
         [](Strip_Window& w) {
             w.face().face_pattern = 75;
             w.clip().depth_flag = 0;
         }},
    };
    for (const Window_Kind& k : kWindows) {
        for (const Pattern_Case& p : cases) {
            for (Call c : kCalls) {
                // Only the colorized calls react to single; the flat and gouraud calls do the same
                // thing in both rounds.
                for (bool single : {false, true}) {
                    SCOPED_TRACE(testing::Message() << k.name << ", " << p.name << ", call " << int(c) << ", single "
                                                    << single);
                    Strip_Window w({.depth_bits = k.depth, .blending = k.blending});
                    p.set_up(w);
                    make_call(w, c, kPoints, single);
                    expect_host_drew(w, c, kPoints, single);
                    // An all-dots picture shows that the driver drew nothing itself before or
                    // after handing the strip over.
                    EXPECT_EQ(w.coverage(), Picture(8, "........"));
                }
            }
        }
    }
}

TEST(StripChain, PointsOutsideTheColorBufferGoToTheHostUnchanged) {
    // The buffer is 8 by 8, so valid coordinates run from 0 to 7 and 8 is already outside. The
    // last strip has three good points and a bad fourth, which fails if only the first triangle is
    // tested.
    const std::vector<std::vector<QK_DCI_Point>> strips = {
        {{1, 1, 0}, {8, 1, 0}, {1, 5, 0}},          // x = width
        {{-1, 1, 0}, {5, 1, 0}, {1, 5, 0}},         // x < 0
        {{1, 1, 0}, {5, 1, 0}, {1, 8, 0}},          // y = height
        {{1, 1, 0}, {5, -2, 0}, {1, 5, 0}},         // y < 0
        {{1, 1, 0}, {5, 1, 0}, {1, 5, 0}, {9, 9, 0}},  // the last point only
    };
    for (const Window_Kind& k : kWindows) {
        for (const auto& points : strips) {
            for (Call c : kCalls) {
                SCOPED_TRACE(testing::Message() << k.name << ", call " << int(c) << ", point " << points.back().x);
                Strip_Window w({.depth_bits = k.depth, .blending = k.blending});
                make_call(w, c, points, false);
                ASSERT_EQ(qk::call_log().size(), 1u);
                // The expected action differs from the pattern test: there a flat strip reaches
                // the host as a colorized one, here it stays flat and brings no color list.
                if (is_flat(c)) {
                    // A flat strip goes to the flat action itself.
                    expect_forwarded(w, is_dc(c) ? "QN_Standard_Draw_DC_Polytriangle" : "QN_Standard_Draw_DCI_Polytriangle",
                                     points, {}, false);
                } else {
                    expect_host_drew(w, c, points, false);
                }
                EXPECT_EQ(w.coverage(), Picture(8, "........"));
            }
        }
    }
    // Under a window origin the buffer starts at the origin.
    Strip_Window w({.origin = {10, 20}});
    // With the origin at (10, 20) the valid range is x 10 to 17 and y 20 to 27. These points sit
    // exactly on its limits, so the driver must keep the strip.
    w.colorized({{10, 20, 0}, {17, 20, 0}, {10, 27, 0}}, rgba(1, 2, 3));
    EXPECT_TRUE(qk::call_log().empty());
    // Now x = 9 lies one column left of the origin, at buffer column -1. A count of one after both
    // calls means that this strip alone was forwarded.
    w.colorized({{9, 20, 0}, {17, 20, 0}, {10, 27, 0}}, rgba(1, 2, 3));
    EXPECT_EQ(qk::call_log().size(), 1u);
}

TEST(StripChain, WithoutAColorImageNothingHappens) {
    for (const Window_Kind& k : kWindows) {
        for (Call c : kCalls) {
            SCOPED_TRACE(testing::Message() << k.name << ", call " << int(c));
            Strip_Window w({.depth_bits = k.depth, .blending = k.blending});
            // Pattern 75 would normally go to the host, so an empty log proves that the missing
            // color buffer is noticed before the pattern is tested.
            w.face().face_pattern = 75;
            w.renderer().Color_Buffer.release();
            make_call(w, c, kPoints, false);
            EXPECT_TRUE(qk::call_log().empty());
        }
    }
}

// The edges of a strip drawn the other way: as the three polylines that
// together visit every edge of every triangle, through the 2DI polyline record.
Picture edges_by_polylines(const Window_Kind& k, const std::vector<QK_DCI_Point>& points) {
    // The reference has the same depth and blending as the window under test but not the edges
    // bit, and it uses the polyline record, so the two pictures come from different entries.
    Strip_Window reference({.depth_bits = k.depth, .blending = k.blending});
    std::vector<QK_DCI_Point> even, odd;
    // For points 0 to 3 the full run draws edges 0-1, 1-2 and 2-3, the even run 0-2 and the odd
    // run 1-3. Those are the five edges of the two triangles.
    for (std::size_t i = 0; i < points.size(); ++i) (i % 2 ? odd : even).push_back(points[i]);
    // The casts give the three pointers one common type, which the braced list needs. A run of
    // fewer than two points has no edge and is skipped, as with the odd run of a three-point
    // strip.
    for (const std::vector<QK_DCI_Point>* run : {&points, static_cast<const std::vector<QK_DCI_Point>*>(&even), static_cast<const std::vector<QK_DCI_Point>*>(&odd)})
        if (run->size() >= 2) reference.call<A_2DI_POLYLINE>(int(run->size()), run->data());
    return reference.coverage();
}

TEST(StripChain, StripEdgesAreDrawnByTheDepthWorkersOnly) {
    for (const Window_Kind& k : kWindows) {
        // The reference picture is needed only where edges are expected. Without depth it stays
        // empty and the loop leaves before comparing it.
        const Picture edges = k.depth ? edges_by_polylines(k, kPoints) : Picture();
        for (Call c : kCalls) {
            for (bool transparency : {false, true}) {
                SCOPED_TRACE(testing::Message() << k.name << ", call " << int(c) << ", transparency " << transparency);
                Strip_Window w({.depth_bits = k.depth, .blending = k.blending});
                w.mode().advanced_options = uint32_t(QK_ADVANCED_STRIP_EDGES) | (transparency ? uint32_t(QK_ADVANCED_TRANSPARENCY) : 0u);
                make_call(w, c, kPoints, false);
                EXPECT_TRUE(qk::call_log().empty());
                // Pixel (2, 2) is inside the first triangle (1,1), (5,1), (1,5) and off its edges,
                // so it tells a filled strip from an outlined one.
                if (k.depth == 0) {
                    // Without depth the bit means nothing: the strip is filled.
                    EXPECT_FALSE(same(w.pixel(2, 2), kUntouched));
                    continue;
                }
                EXPECT_EQ(w.coverage(), edges);
                // Without this check two blank pictures would compare equal and the test would
                // pass with nothing drawn.
                EXPECT_NE(w.coverage(), Picture(8, "........"));
                // The caller's rendition keeps the bit.
                EXPECT_NE(w.rendition->mode->advanced_options & QK_ADVANCED_STRIP_EDGES, 0u);
            }
        }
    }
}

TEST(StripChain, TheStripEdgesBitWaitsForADepthFlag) {
    // The colorized depth workers test the depth flag after the edges bit;
    // without depth for the primitive the edges are still drawn.
    for (bool gouraud : {false, true}) {
        Strip_Window w({.depth_bits = 16});
        w.mode().advanced_options = QK_ADVANCED_STRIP_EDGES;
        // The window still has its 16-bit depth buffer; only this primitive turns depth off.
        w.clip().depth_flag = 0;
        if (gouraud) w.gouraud(4, kPoints.data(), kColors.data());
        else w.colorized(4, kPoints.data(), kColors.data(), false);
        EXPECT_TRUE(qk::call_log().empty());
        EXPECT_NE(w.coverage(), Picture(8, "........"));
    }
}

TEST(StripChain, TransparencySendsTheOpaqueEntriesToTheirBlendedTwins) {
    // Drawn blended: rgba(255, 0, 0, 128) over rgba(0, 255, 40, 7) gives
    // (255 x 128) / 255 = 128, (255 x 127) / 255 = 127, (40 x 127) / 255 = 19.
    const QK_RGB32 half_red = rgba(255, 0, 0, 128);
    const QK_RGB32 under = rgba(0, 255, 40, 7);
    const std::vector<QK_DCI_Point> points = {{0, 0, 5}, {4, 0, 5}, {0, 4, 5}};
    // Three equal colors keep the gouraud interpolation constant, so pixel (1, 1) has alpha 128
    // there just as in the flat and colorized strips.
    const QK_RGB32 colors[3] = {half_red, half_red, half_red};
    for (int32_t depth : {0, 16}) {
        for (Call c : kCalls) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", call " << int(c));
            // Blending is left off for the window, so a blended pixel can only come from the
            // transparency option set on the next line.
            Strip_Window w({.depth_bits = depth});
            w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
            // Only the flat calls use this color; the others take theirs from the colors array.
            w.color().color = half_red;
            w.fill(under);
            const std::vector<QK_Point> floats = to_float(points);
            // The calls are written out because make_call always passes kColors, while this test
            // needs its own half-transparent color.
            switch (c) {
            case Call::DC_Flat: w.flat(3, floats.data()); break;
            case Call::DCI_Flat: w.flat(3, points.data()); break;
            case Call::DC_Colorized: w.colorized(3, floats.data(), colors, true); break;
            case Call::DCI_Colorized: w.colorized(3, points.data(), colors, true); break;
            case Call::DC_Gouraud: w.gouraud(3, floats.data(), colors); break;
            case Call::DCI_Gouraud: w.gouraud(3, points.data(), colors); break;
            }
            // The last byte is 255 and not the 7 of the pixel below, because these paths make a
            // blended pixel opaque.
            EXPECT_RGBA(w.pixel(1, 1), rgba(128, 127, 19, 255));
            if (depth) {
                // All three points have depth 5, so the interpolated value is 5 at this pixel too,
                // and finding it shows that the blended depth entry also writes depth.
                EXPECT_EQ(w.depth(1, 1), 5);
            }
        }
    }
}

}  // namespace
