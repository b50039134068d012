// The host's standard actions: each records its call (record, function name,
// arguments, copies of points and colors) in the call log and draws nothing.
#include <array>
#include <mutex>
#include <utility>

#include "internal.h"

namespace {
std::mutex g_log_mutex;
std::vector<qk::Logged_Call>& log_storage() {
    static auto* log = new std::vector<qk::Logged_Call>;
    return *log;
}

using qk::Logged_Call;

Logged_Call begin(int record, const char* function, QK_Owner owner, QK_Rendition_Arg rendition) {
    Logged_Call c;
    c.record = record;
    c.function = function;
    c.owner = owner;
    c.rendition = rendition ? static_cast<const void*>(rendition->get()) : nullptr;
    return c;
}

template <class T>
void copy_points(std::vector<T>& out, int count, const T* points) {
    if (count > 0 && points) out.assign(points, points + count);
}

void copy_colors(Logged_Call& c, int n, const QK_RGB32* colors) {
    c.colors_null = colors == nullptr;
    if (colors && n > 0) c.colors.assign(colors, colors + n);
}

void add_points(Logged_Call& c, int count, const QK_Point* p) {
    c.count = count;
    copy_points(c.points, count, p);
}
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

template <class P>
void colorized(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
               const QK_RGB32* colors, bool single, bool polyline) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    c.single = single;
    copy_colors(c, single ? 1 : positive(count - (polyline ? 1 : 2)), colors);
    qk::detail::log_call(std::move(c));
}

template <class P>
void gouraud(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
             const QK_RGB32* colors) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, positive(count), colors);
    qk::detail::log_call(std::move(c));
}

template <class P>
void textured(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
              const QK_RGB32* colors, const QK_Parameter* params, int param_width, const float* floats,
              const QK_Vector* normals) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, positive(count), colors);
    c.integers.push_back(param_width);
    c.data = params;
    c.pointers = {params, floats, normals};
    qk::detail::log_call(std::move(c));
}

template <class P>
void polygon(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, int count, const P* points,
             const QK_RGB32* color) {
    Logged_Call c = begin(record, fn, o, r);
    add_points(c, count, points);
    copy_colors(c, 1, color);
    qk::detail::log_call(std::move(c));
}

void rows(int record, const char* fn, QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start,
          const QK_DCI_Point& end, int row_bytes, const void* data) {
    Logged_Call c = begin(record, fn, o, r);
    c.dci_points = {start, end};
    c.integers.push_back(row_bytes);
    c.data = data;
    qk::detail::log_call(std::move(c));
}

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
    rows(93, "QN_Standard_Draw_DCI_Index8_Image", o, r, start, end, row_bytes, pixels);
}

// The standard content of records without a named action.
template <int N>
void generic_action(QK_Owner o, QK_Rendition_Arg r) {
    qk::detail::log_call(begin(N, "QN_Standard_Action", o, r));
}

template <int... N>
std::array<void*, sizeof...(N)> generic_table(std::integer_sequence<int, N...>) {
    return {reinterpret_cast<void*>(&generic_action<N>)...};
}
}  // namespace

void qk::detail::log_call(Logged_Call&& call) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    log_storage().push_back(std::move(call));
}

namespace qk {
const std::vector<Logged_Call>& call_log() { return log_storage(); }
void clear_call_log() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    log_storage().clear();
}
}  // namespace qk

#define QK_FLAT(NAME, REC, PT) \
    void QN_Standard_Draw_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p) { flat(REC, "QN_Standard_Draw_" #NAME, o, r, n, p); }
#define QK_COLORIZED(NAME, REC, PT, LINE)                                                                  \
    void QN_Standard_Draw_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c, bool s) { \
        colorized(REC, "QN_Standard_Draw_" #NAME, o, r, n, p, c, s, LINE);                                    \
    }
#define QK_GOURAUD(NAME, REC, PT)                                                                \
    void QN_Standard_Draw_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c) { \
        gouraud(REC, "QN_Standard_Draw_" #NAME, o, r, n, p, c);                                      \
    }
#define QK_TEXTURED(NAME, REC, PT)                                                                          \
    void QN_Standard_Draw_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c,      \
                                 const QK_Parameter* q, int w, const float* f, const QK_Vector* v) {         \
        textured(REC, "QN_Standard_Draw_" #NAME, o, r, n, p, c, q, w, f, v);                                  \
    }
#define QK_POLYGON(NAME, REC, PT)                                                                \
    void QN_Standard_Draw_##NAME(QK_Owner o, QK_Rendition_Arg r, int n, const PT* p, const QK_RGB32* c) { \
        polygon(REC, "QN_Standard_Draw_" #NAME, o, r, n, p, c);                                      \
    }

QK_FLAT(2D_Polytriangle, 0, QK_Point)
QK_FLAT(DC_Polytriangle, 1, QK_Point)
QK_FLAT(2DI_Polytriangle, 2, QK_DCI_Point)
QK_FLAT(DCI_Polytriangle, 3, QK_DCI_Point)
QK_FLAT(3D_Polytriangle, 4, QK_Point_D)
QK_COLORIZED(2D_Colorized_Polytriangle, 5, QK_Point, false)
QK_COLORIZED(DC_Colorized_Polytriangle, 6, QK_Point, false)
QK_COLORIZED(2DI_Colorized_Polytriangle, 7, QK_DCI_Point, false)
QK_COLORIZED(DCI_Colorized_Polytriangle, 8, QK_DCI_Point, false)
QK_COLORIZED(3D_Colorized_Polytriangle, 9, QK_Point_D, false)
QK_GOURAUD(2D_Gouraud_Polytriangle, 10, QK_Point)
QK_GOURAUD(DC_Gouraud_Polytriangle, 11, QK_Point)
QK_GOURAUD(2DI_Gouraud_Polytriangle, 12, QK_DCI_Point)
QK_GOURAUD(DCI_Gouraud_Polytriangle, 13, QK_DCI_Point)
QK_GOURAUD(3D_Gouraud_Polytriangle, 14, QK_Point_D)
QK_TEXTURED(2D_Textured_Polytriangle, 20, QK_Point)
QK_TEXTURED(DC_Textured_Polytriangle, 21, QK_Point)
QK_TEXTURED(2DI_Textured_Polytriangle, 22, QK_DCI_Point)
QK_TEXTURED(DCI_Textured_Polytriangle, 23, QK_DCI_Point)
QK_TEXTURED(3D_Textured_Polytriangle, 24, QK_Point_D)
QK_FLAT(2DI_Polyline, 27, QK_DCI_Point)
QK_FLAT(DCI_Polyline, 28, QK_DCI_Point)
QK_FLAT(3D_Polyline, 29, QK_Point_D)
QK_COLORIZED(2DI_Colorized_Polyline, 32, QK_DCI_Point, true)
QK_COLORIZED(DCI_Colorized_Polyline, 33, QK_DCI_Point, true)
QK_COLORIZED(3D_Colorized_Polyline, 34, QK_Point_D, true)
QK_GOURAUD(2DI_Gouraud_Polyline, 37, QK_DCI_Point)
QK_GOURAUD(DCI_Gouraud_Polyline, 38, QK_DCI_Point)
QK_GOURAUD(3D_Gouraud_Polyline, 39, QK_Point_D)
QK_FLAT(2DI_Polymarker, 52, QK_DCI_Point)
QK_POLYGON(2D_Polygon, 62, QK_Point)
QK_POLYGON(DC_Polygon, 63, QK_Point)
QK_POLYGON(2DI_Polygon, 64, QK_DCI_Point)
QK_POLYGON(DCI_Polygon, 65, QK_DCI_Point)

void QN_Standard_Draw_DCI_Dot(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& point, const QK_RGB32* color) {
    Logged_Call c = begin(77, "QN_Standard_Draw_DCI_Dot", o, r);
    c.count = 1;
    c.dci_points = {point};
    copy_colors(c, 1, color);
    qk::detail::log_call(std::move(c));
}

void QN_Standard_Draw_DCI_RGB32_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start,
                                      const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int value,
                                      const QK_Packing* packing) {
    Logged_Call c = begin(87, "QN_Standard_Draw_DCI_RGB32_Image", o, r);
    c.dci_points = {start, end};
    c.integers = {row_bytes, value};
    c.data = pixels;
    c.pointers = {packing};
    qk::detail::log_call(std::move(c));
}

void QN_Standard_Draw_DCI_Index8_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start,
                                       const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels) {
    rows(91, "QN_Standard_Draw_DCI_Index8_Image", o, r, start, end, row_bytes, pixels);
}

void QN_Standard_Write_Depth_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                   int row_bytes, const uint16_t* depths) {
    rows(97, "QN_Standard_Write_Depth_Image", o, r, start, end, row_bytes, depths);
}

void QN_Standard_Read_Color_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b,
                                  const QK_Image_Format& format, QK_Shared_Image& image) {
    read_back(101, "QN_Standard_Read_Color_Image", o, r, a, b, format, image);
}

void QN_Standard_Read_Depth_Image(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b,
                                  const QK_Image_Format& format, QK_Shared_Image& image) {
    read_back(103, "QN_Standard_Read_Depth_Image", o, r, a, b, format, image);
}

// Record 104's standard content: logs itself, then hands the rendition's
// clip rectangle to QN_Span_DC_Rectangle (which logs as well).
void QN_Standard_Fill_Clip_Rectangle(QK_Owner o, QK_Rendition_Arg r) {
    Logged_Call c = begin(104, "QN_Standard_Fill_Clip_Rectangle", o, r);
    QK_Int_Rectangle rect = {0, -1, 0, -1};
    if (r && r->get() && (*r)->clip) rect = (*r)->clip->clip_rectangle;
    c.integers = {rect.xmin, rect.xmax, rect.ymin, rect.ymax};
    qk::detail::log_call(std::move(c));
    QN_Span_DC_Rectangle(o, r, rect.xmin, rect.xmax, rect.ymin, rect.ymax);
}

void QN_Standard_Clear_Depth(QK_Owner o, QK_Rendition_Arg r) {
    qk::detail::log_call(begin(105, "QN_Standard_Clear_Depth", o, r));
}

void QN_Span_DC_Rectangle(QK_Owner o, QK_Rendition_Arg r, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    Logged_Call c = begin(-1, "QN_Span_DC_Rectangle", o, r);
    c.integers = {xmin, xmax, ymin, ymax};
    qk::detail::log_call(std::move(c));
}

void* qk::detail::standard_action(int record) {
    static const std::array<void*, QK_ACTION_COUNT> generic = generic_table(std::make_integer_sequence<int, QK_ACTION_COUNT>{});
    auto f = [](auto fn) { return reinterpret_cast<void*>(fn); };
    switch (record) {
        case 0: return f(&QN_Standard_Draw_2D_Polytriangle);
        case 1: return f(&QN_Standard_Draw_DC_Polytriangle);
        case 2: return f(&QN_Standard_Draw_2DI_Polytriangle);
        case 3: return f(&QN_Standard_Draw_DCI_Polytriangle);
        case 4: return f(&QN_Standard_Draw_3D_Polytriangle);
        case 5: return f(&QN_Standard_Draw_2D_Colorized_Polytriangle);
        case 6: return f(&QN_Standard_Draw_DC_Colorized_Polytriangle);
        case 7: return f(&QN_Standard_Draw_2DI_Colorized_Polytriangle);
        case 8: return f(&QN_Standard_Draw_DCI_Colorized_Polytriangle);
        case 9: return f(&QN_Standard_Draw_3D_Colorized_Polytriangle);
        case 10: return f(&QN_Standard_Draw_2D_Gouraud_Polytriangle);
        case 11: return f(&QN_Standard_Draw_DC_Gouraud_Polytriangle);
        case 12: return f(&QN_Standard_Draw_2DI_Gouraud_Polytriangle);
        case 13: return f(&QN_Standard_Draw_DCI_Gouraud_Polytriangle);
        case 14: return f(&QN_Standard_Draw_3D_Gouraud_Polytriangle);
        case 20: return f(&QN_Standard_Draw_2D_Textured_Polytriangle);
        case 21: return f(&QN_Standard_Draw_DC_Textured_Polytriangle);
        case 22: return f(&QN_Standard_Draw_2DI_Textured_Polytriangle);
        case 23: return f(&QN_Standard_Draw_DCI_Textured_Polytriangle);
        case 24: return f(&QN_Standard_Draw_3D_Textured_Polytriangle);
        case 27: return f(&QN_Standard_Draw_2DI_Polyline);
        case 28: return f(&QN_Standard_Draw_DCI_Polyline);
        case 29: return f(&QN_Standard_Draw_3D_Polyline);
        case 32: return f(&QN_Standard_Draw_2DI_Colorized_Polyline);
        case 33: return f(&QN_Standard_Draw_DCI_Colorized_Polyline);
        case 34: return f(&QN_Standard_Draw_3D_Colorized_Polyline);
        case 37: return f(&QN_Standard_Draw_2DI_Gouraud_Polyline);
        case 38: return f(&QN_Standard_Draw_DCI_Gouraud_Polyline);
        case 39: return f(&QN_Standard_Draw_3D_Gouraud_Polyline);
        case 52: return f(&QN_Standard_Draw_2DI_Polymarker);
        case 62: return f(&QN_Standard_Draw_2D_Polygon);
        case 63: return f(&QN_Standard_Draw_DC_Polygon);
        case 64: return f(&QN_Standard_Draw_2DI_Polygon);
        case 65: return f(&QN_Standard_Draw_DCI_Polygon);
        case 77: return f(&QN_Standard_Draw_DCI_Dot);
        case 87: return f(&QN_Standard_Draw_DCI_RGB32_Image);
        case 91: return f(&QN_Standard_Draw_DCI_Index8_Image);
        case 93: return f(&standard_index8_image_93);
        case 97: return f(&QN_Standard_Write_Depth_Image);
        case 101: return f(&QN_Standard_Read_Color_Image);
        case 103: return f(&QN_Standard_Read_Depth_Image);
        case 104: return f(&QN_Standard_Fill_Clip_Rectangle);
        case 105: return f(&QN_Standard_Clear_Depth);
        default:
            if (record >= 0 && record < QK_ACTION_COUNT) return generic[std::size_t(record)];
            return generic[0];
    }
}
