// The host's standard actions: each records its call (record, function name,
// arguments, copies of points and colors) in the call log and draws nothing.
#include <array>
#include <mutex>
#include <utility>

#include "internal.h"

namespace {
// Held while log_call appends and clear_call_log empties, the two places that change the log.
std::mutex g_log_mutex;
// Never defined here: it serves only as a template argument, which with the vector type picks the
// instantiation of lasting that holds the log.
struct Call_Log_Tag;
// The one way to the log, so that appending, reading and clearing all meet the same vector. It
// takes no lock itself; a caller that changes the vector holds g_log_mutex first.
std::vector<qk::Logged_Call>& log_storage() {
    return qk::detail::lasting<Call_Log_Tag, std::vector<qk::Logged_Call>>();
}

using qk::Logged_Call;

// Fills in the fields common to the action helpers. Nothing reaches the log until the caller adds
// its own arguments and moves the result into log_call.
Logged_Call begin(int record, const char* function, QK_Owner owner, QK_Rendition_Arg rendition) {
    Logged_Call c;
    c.record = record;
    c.function = function;
    c.owner = owner;
    // A null argument is logged as null. Otherwise the address of the record behind the handle is
    // kept, without a count on it: good for comparing calls, not for reading the record later.
    // Since renditions are copy-on-write, one handle can show different addresses before and after
    // a setter.
    c.rendition = rendition ? static_cast<const void*>(rendition->get()) : nullptr;
    return c;
}

// Copies the elements, since the log outlives the caller's array. With a count of zero or less, or
// a null array, out stays as it was, which is empty for a call fresh from begin.
template <class T>
void copy_points(std::vector<T>& out, int count, const T* points) {
    if (count > 0 && points) out.assign(points, points + count);
}

// Keeps a missing array apart from an empty one. Both leave c.colors empty, but only a null
// pointer sets colors_null; n = 0 with a real pointer leaves it false.
void copy_colors(Logged_Call& c, int n, const QK_RGB32* colors) {
    c.colors_null = colors == nullptr;
    if (colors && n > 0) c.colors.assign(colors, colors + n);
}

// The overloads sort points by type into the matching list of the call, so the templates below
// need not know which one. The count is logged as passed, even when nothing is copied: count 3
// with null points gives count 3 and an empty list. A new point type in the action list needs an
// overload here.
void add_points(Logged_Call& c, int count, const QK_Point* p) {
    c.count = count;
    copy_points(c.points, count, p);
}
// The list filled here also holds the two corners of image and read-back calls; those leave count
// alone.
void add_points(Logged_Call& c, int count, const QK_DCI_Point* p) {
    c.count = count;
    copy_points(c.dci_points, count, p);
}
void add_points(Logged_Call& c, int count, const QK_Point_D* p) {
    c.count = count;
    copy_points(c.points_d, count, p);
}

int positive(int n) { return n > 0 ? n : 0; }

template <class P>
void flat(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    qk::detail::log_call(std::move(c));
}

// For figures with one color a primitive, or one color for all when single is set. The polyline
// flag changes nothing but the number of colors copied.
template <class P>
void colorized(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
               const QK_RGB32* colors, bool single, bool polyline) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    c.single = single;
    // A strip of n points has n - 1 segments or n - 2 triangles: 5 points copy 4 colors for a
    // polyline and 3 for a polytriangle. One point of a polytriangle would give -1, which
    // positive() turns into 0. The caller's array must hold at least that many colors, or one when
    // single is set.
    copy_colors(c, single ? 1 : positive(count - (polyline ? 1 : 2)), colors);
    qk::detail::log_call(std::move(c));
}

// One color a point, so the same helper serves polytriangles and polylines; 5 points copy 5 colors
// in either case.
template <class P>
void gouraud(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
             const QK_RGB32* colors) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, positive(count), colors);
    qk::detail::log_call(std::move(c));
}

// Points and colors are copied, but parameters, floats and normals are kept as addresses only,
// because their lengths are not worked out here. A reader of the log may compare these addresses
// but must not count on the arrays still existing.
template <class P>
void textured(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
              const QK_RGB32* colors, const QK_Parameter* params, int param_width, const float* floats,
              const QK_Vector* normals) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, positive(count), colors);
    c.integers.push_back(param_width);
    c.data = params;
    // The order is fixed, and a null pointer keeps its place, so that a reader can tell by
    // position which argument was missing.
    c.pointers = {params, floats, normals};
    qk::detail::log_call(std::move(c));
}

// However many points there are, one color is read. A null color is allowed and shows as
// colors_null.
template <class P>
void polygon(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
             const QK_RGB32* color) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, 1, color);
    qk::detail::log_call(std::move(c));
}

// Logs the two corners, the pitch and the address of the data; the rows themselves are neither
// read nor copied. The untyped pointer lets 8-bit and 16-bit elements share this helper.
void rows(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start,
          const QK_DCI_Point& end, int row_bytes, const void* data) {
    Logged_Call c = begin(record, fn, o, r);
    c.dci_points = {start, end};
    c.integers.push_back(row_bytes);
    c.data = data;
    qk::detail::log_call(std::move(c));
}

// Only the address of the image is taken: the handle is not assigned and no pixels are delivered,
// so the caller's image is the same after the call.
void read_back(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a,
               const QK_DCI_Point& b, const QK_Image_Format& format, QK_Shared_Image& image) {
    Logged_Call c = begin(record, fn, o, r);
    c.dci_points = {a, b};
    c.integers.push_back(format);
    c.data = &image;
    c.pointers = {&image};
    qk::detail::log_call(std::move(c));
}

// Record 93's standard content: the 8-bit image action logged as record 93.
void standard_index8_image_93(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start, const QK_DCI_Point& end,
                              int row_bytes, const uint8_t* pixels) {
    // The logged name is the same as that of the other 8-bit image action, so only the record
    // number tells the two apart in the log.
    rows(A_DCI_INDEX8_IMAGE_2, "QN_Standard_Draw_DCI_Index8_Image", o, r, start, end, row_bytes, pixels);
}

// The standard content of records without a named action.
template <int N>
void generic_action(QK_Owner o, QK_Rendition_Arg r) {
    // The record number is a template argument because the call itself does not carry it; each
    // record therefore gets a function of its own.
    qk::detail::log_call(begin(N, "QN_Standard_Action", o, r));
}

// Expands the sequence 0, 1, 2 ... in order, so that element i is the function that logs record i.
// The lookup in standard_action relies on this.
template <int... N>
std::array<void*, sizeof...(N)> generic_table(std::integer_sequence<int, N...>) {
    return {reinterpret_cast<void*>(&generic_action<N>)...};
}
}  // namespace

// The entry is complete before it arrives, so the lock covers just the append, and entries from
// several threads stand in the order they got the lock. The mutex is not recursive: a caller must
// not already hold it.
void qk::detail::log_call(Logged_Call&& call) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    log_storage().push_back(std::move(call));
}

namespace qk {
// Gives the live log, not a copy. Calls logged later appear through the same reference, but an
// append may move the entries, so pointers and iterators to them do not last beyond the next
// logged call.
const std::vector<Logged_Call>& call_log() { return log_storage(); }
void clear_call_log() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    log_storage().clear();
}
}  // namespace qk

// Every record that has a standard action of its own, once: a kind with the
// record, the function's name after "QN_Standard_" (which is also the name it
// logs) and its point or element type; or a record and a function written out
// below. The definitions and the record lookup are both made from this list.
#define QK_STANDARD_ACTIONS(KIND, OWN)                                                                     \
    KIND(FLAT, A_2D_POLYTRIANGLE, Draw_2D_Polytriangle, QK_Point)                                          \
    KIND(FLAT, A_DC_POLYTRIANGLE, Draw_DC_Polytriangle, QK_Point)                                          \
    KIND(FLAT, A_2DI_POLYTRIANGLE, Draw_2DI_Polytriangle, QK_DCI_Point)                                    \
    KIND(FLAT, A_DCI_POLYTRIANGLE, Draw_DCI_Polytriangle, QK_DCI_Point)                                    \
    KIND(FLAT, A_3D_POLYTRIANGLE, Draw_3D_Polytriangle, QK_Point_D)                                        \
    KIND(COLORIZED_TRIANGLES, A_2D_COLORIZED_POLYTRIANGLE, Draw_2D_Colorized_Polytriangle, QK_Point)       \
    KIND(COLORIZED_TRIANGLES, A_DC_COLORIZED_POLYTRIANGLE, Draw_DC_Colorized_Polytriangle, QK_Point)       \
    KIND(COLORIZED_TRIANGLES, A_2DI_COLORIZED_POLYTRIANGLE, Draw_2DI_Colorized_Polytriangle, QK_DCI_Point) \
    KIND(COLORIZED_TRIANGLES, A_DCI_COLORIZED_POLYTRIANGLE, Draw_DCI_Colorized_Polytriangle, QK_DCI_Point) \
    KIND(COLORIZED_TRIANGLES, A_3D_COLORIZED_POLYTRIANGLE, Draw_3D_Colorized_Polytriangle, QK_Point_D)     \
    KIND(GOURAUD, A_2D_GOURAUD_POLYTRIANGLE, Draw_2D_Gouraud_Polytriangle, QK_Point)                       \
    KIND(GOURAUD, A_DC_GOURAUD_POLYTRIANGLE, Draw_DC_Gouraud_Polytriangle, QK_Point)                       \
    KIND(GOURAUD, A_2DI_GOURAUD_POLYTRIANGLE, Draw_2DI_Gouraud_Polytriangle, QK_DCI_Point)                 \
    KIND(GOURAUD, A_DCI_GOURAUD_POLYTRIANGLE, Draw_DCI_Gouraud_Polytriangle, QK_DCI_Point)                 \
    KIND(GOURAUD, A_3D_GOURAUD_POLYTRIANGLE, Draw_3D_Gouraud_Polytriangle, QK_Point_D)                     \
    KIND(TEXTURED, A_2D_TEXTURED_POLYTRIANGLE, Draw_2D_Textured_Polytriangle, QK_Point)                    \
    KIND(TEXTURED, A_DC_TEXTURED_POLYTRIANGLE, Draw_DC_Textured_Polytriangle, QK_Point)                    \
    KIND(TEXTURED, A_2DI_TEXTURED_POLYTRIANGLE, Draw_2DI_Textured_Polytriangle, QK_DCI_Point)              \
    KIND(TEXTURED, A_DCI_TEXTURED_POLYTRIANGLE, Draw_DCI_Textured_Polytriangle, QK_DCI_Point)              \
    KIND(TEXTURED, A_3D_TEXTURED_POLYTRIANGLE, Draw_3D_Textured_Polytriangle, QK_Point_D)                  \
    KIND(FLAT, A_2DI_POLYLINE, Draw_2DI_Polyline, QK_DCI_Point)                                            \
    KIND(FLAT, A_DCI_POLYLINE, Draw_DCI_Polyline, QK_DCI_Point)                                            \
    KIND(FLAT, A_3D_POLYLINE, Draw_3D_Polyline, QK_Point_D)                                                \
    KIND(COLORIZED_LINES, A_2DI_COLORIZED_POLYLINE, Draw_2DI_Colorized_Polyline, QK_DCI_Point)             \
    KIND(COLORIZED_LINES, A_DCI_COLORIZED_POLYLINE, Draw_DCI_Colorized_Polyline, QK_DCI_Point)             \
    KIND(COLORIZED_LINES, A_3D_COLORIZED_POLYLINE, Draw_3D_Colorized_Polyline, QK_Point_D)                 \
    KIND(GOURAUD, A_2DI_GOURAUD_POLYLINE, Draw_2DI_Gouraud_Polyline, QK_DCI_Point)                         \
    KIND(GOURAUD, A_DCI_GOURAUD_POLYLINE, Draw_DCI_Gouraud_Polyline, QK_DCI_Point)                         \
    KIND(GOURAUD, A_3D_GOURAUD_POLYLINE, Draw_3D_Gouraud_Polyline, QK_Point_D)                             \
    KIND(FLAT, A_2DI_POLYMARKER, Draw_2DI_Polymarker, QK_DCI_Point)                                        \
    KIND(POLYGON, A_2D_POLYGON, Draw_2D_Polygon, QK_Point)                                                 \
    KIND(POLYGON, A_DC_POLYGON, Draw_DC_Polygon, QK_Point)                                                 \
    KIND(POLYGON, A_2DI_POLYGON, Draw_2DI_Polygon, QK_DCI_Point)                                           \
    KIND(POLYGON, A_DCI_POLYGON, Draw_DCI_Polygon, QK_DCI_Point)                                           \
    OWN(A_DCI_DOT, QN_Standard_Draw_DCI_Dot)                                                               \
    OWN(A_DCI_RGB32_IMAGE, QN_Standard_Draw_DCI_RGB32_Image)                                               \
    KIND(ROWS, A_DCI_INDEX8_IMAGE, Draw_DCI_Index8_Image, uint8_t)                                         \
    OWN(A_DCI_INDEX8_IMAGE_2, standard_index8_image_93)                                                    \
    KIND(ROWS, A_WRITE_DEPTH_IMAGE, Write_Depth_Image, uint16_t)                                           \
    KIND(READ_BACK, A_READ_COLOR_IMAGE, Read_Color_Image, QK_Shared_Image)                                 \
    KIND(READ_BACK, A_READ_DEPTH_IMAGE, Read_Depth_Image, QK_Shared_Image)                                 \
    OWN(A_FILL_CLIP_RECTANGLE, QN_Standard_Fill_Clip_Rectangle)                                            \
    OWN(A_CLEAR_DEPTH, QN_Standard_Clear_Depth)

// One definition a kind: each logs through its helper above.
#define QK_FLAT(REC, NAME, PT)                                                    \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p) { \
        flat(REC, "QN_Standard_" #NAME, o, r, n, p);                              \
    }
// LINE becomes the polyline argument of colorized: true for n - 1 colors, false for n - 2.
#define QK_COLORIZED(REC, NAME, PT, LINE)                                                                    \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c, bool s) { \
        colorized(REC, "QN_Standard_" #NAME, o, r, n, p, c, s, LINE);                                        \
    }
#define QK_COLORIZED_TRIANGLES(REC, NAME, PT) QK_COLORIZED(REC, NAME, PT, false)
#define QK_COLORIZED_LINES(REC, NAME, PT) QK_COLORIZED(REC, NAME, PT, true)
#define QK_GOURAUD(REC, NAME, PT)                                                                    \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c) { \
        gouraud(REC, "QN_Standard_" #NAME, o, r, n, p, c);                                           \
    }
#define QK_TEXTURED(REC, NAME, PT)                                                                 \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c, \
                            const QK_Parameter* q, int w, const float* f, const QK_Vector* v) {    \
        textured(REC, "QN_Standard_" #NAME, o, r, n, p, c, q, w, f, v);                            \
    }
// The signature is that of the Gouraud kind, but the color pointer means one color for the whole
// polygon, not one a point.
#define QK_POLYGON(REC, NAME, PT)                                                                    \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c) { \
        polygon(REC, "QN_Standard_" #NAME, o, r, n, p, c);                                           \
    }
#define QK_ROWS(REC, NAME, ELEMENT)                                                                             \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start, const QK_DCI_Point& end, \
                            int row_bytes, const ELEMENT* data) {                                               \
        rows(REC, "QN_Standard_" #NAME, o, r, start, end, row_bytes, data);                                     \
    }
#define QK_READ_BACK(REC, NAME, IMAGE)                                                                    \
    void QN_Standard_##NAME(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b, \
                            const QK_Image_Format& format, IMAGE& image) {                                \
        read_back(REC, "QN_Standard_" #NAME, o, r, a, b, format, image);                                  \
    }

// Pastes the kind onto QK_ to reach the macro above, FLAT giving QK_FLAT. A new kind in the list
// needs a macro of that name and the same three parameters.
#define QK_DEFINE(KIND, REC, NAME, TYPE) QK_##KIND(REC, NAME, TYPE)
// Empty on purpose: functions listed under OWN are defined by hand, and need the list only for
// their case in standard_action.
#define QK_WRITTEN_OUT(REC, FUNCTION)
QK_STANDARD_ACTIONS(QK_DEFINE, QK_WRITTEN_OUT)

void QN_Standard_Draw_DCI_Dot(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& point, const QK_RGB32* color) {
    Logged_Call c = begin(A_DCI_DOT, "QN_Standard_Draw_DCI_Dot", o, r);
    c.count = 1;
    c.dci_points = {point};
    copy_colors(c, 1, color);
    qk::detail::log_call(std::move(c));
}

void QN_Standard_Draw_DCI_RGB32_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start,
                                      const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                      const QK_Packing* packing) {
    Logged_Call c = begin(A_DCI_RGB32_IMAGE, "QN_Standard_Draw_DCI_RGB32_Image", o, r);
    c.dci_points = {start, end};
    // The pitch comes first, as in rows, followed by the extra value.
    c.integers = {row_bytes, value};
    c.data = pixels;
    c.pointers = {packing};
    qk::detail::log_call(std::move(c));
}

// Record 104's standard content: logs itself, then hands the rendition's
// clip rectangle to QN_Span_DC_Rectangle (which logs as well).
void QN_Standard_Fill_Clip_Rectangle(QK_Owner o, QK_Rendition_Arg r) {
    Logged_Call c = begin(A_FILL_CLIP_RECTANGLE, "QN_Standard_Fill_Clip_Rectangle", o, r);
    // An inclusive rectangle whose maxima lie below its minima, hence empty. It stands when there
    // is no rendition, no record or no clip state, and is logged and passed on like any other.
    QK_Int_Rectangle rect = {0, -1, 0, -1};
    // The tests run from the outside in, each making the next one legal to evaluate.
    if (r && r->get() && (*r)->clip) rect = (*r)->clip->clip_rectangle;
    c.integers = {rect.xmin, rect.xmax, rect.ymin, rect.ymax};
    // Logged before the span call, so that one fill leaves two entries in this order. The call is
    // moved from here; the next line uses rect, not c.
    qk::detail::log_call(std::move(c));
    QN_Span_DC_Rectangle(o, r, rect.xmin, rect.xmax, rect.ymin, rect.ymax);
}

void QN_Standard_Clear_Depth(QK_Owner o, QK_Rendition_Arg r) {
    qk::detail::log_call(begin(A_CLEAR_DEPTH, "QN_Standard_Clear_Depth", o, r));
}

void QN_Span_DC_Rectangle(QK_Owner o, QK_Rendition_Arg r, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    // No record of the action table has the number -1, which marks this as a function called
    // outside the table.
    Logged_Call c = begin(-1, "QN_Span_DC_Rectangle", o, r);
    c.integers = {xmin, xmax, ymin, ymax};
    qk::detail::log_call(std::move(c));
}

// Gives the function that set_standard_actions stores for a record. The pointer is untyped, so
// whoever calls it must first cast it back to the signature of that record's action.
void* qk::detail::standard_action(int record) {
    // Built once, at the first call. It has an entry for every record, but the switch answers
    // first for those with an action of their own.
    static const std::array<void*, QK_ACTION_COUNT> generic = generic_table(std::make_integer_sequence<int, QK_ACTION_COUNT>{});
    auto f = [](auto fn) { return reinterpret_cast<void*>(fn); };
// The case labels come from the same list as the definitions, so a record listed twice fails to
// compile.
#define QK_CASE_OF_KIND(KIND, REC, NAME, TYPE) \
    case REC: return f(&QN_Standard_##NAME);
// Takes the function's name whole, which lets the list name one without the usual prefix, such as
// standard_index8_image_93.
#define QK_CASE(REC, FUNCTION) \
    case REC: return f(&FUNCTION);
    switch (record) {
        QK_STANDARD_ACTIONS(QK_CASE_OF_KIND, QK_CASE)
        default:
            // The range is tested before the cast, since a negative record would turn into a huge
            // index.
            if (record >= 0 && record < QK_ACTION_COUNT) return generic[std::size_t(record)];
            // A number outside the table gets the generic action of record 0, so the result is not
            // null for any input, and such a call is logged as record 0.
            return generic[0];
    }
}
