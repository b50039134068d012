// The host's actions: their signatures, the records by number, how an
// installed action is called and the host's standard actions.
#pragma once

#include <cstdint>

#include "qk_api.h"
#include "qk_images.h"
#include "qk_renderer_data.h"
#include "qk_renditions.h"
#include "qk_values.h"

// ---------------------------------------------------------------------------
// Action signatures and the host's standard actions
// ---------------------------------------------------------------------------

using QK_Owner = const QK_Renderer_Data*;
using QK_Rendition_Arg = const QK_Rendition*;

using Polytriangle_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
using Polytriangle_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
using Polytriangle_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
using Colorized_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*, bool);
using Colorized_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*, bool);
using Colorized_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*, bool);
using Gouraud_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
using Gouraud_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
using Gouraud_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*);
using Textured_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*,
                                    const QK_Parameter*, int, const float*, const QK_Vector*);
using Textured_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*,
                                     const QK_Parameter*, int, const float*, const QK_Vector*);
using Textured_3D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*, const QK_RGB32*,
                                    const QK_Parameter*, int, const float*, const QK_Vector*);
using Polyline_Action = Polytriangle_2DI_Action;
using Polyline_3D_Action = Polytriangle_3D_Action;
using Colorized_Polyline_Action = Colorized_2DI_Action;
using Colorized_Polyline_3D_Action = Colorized_3D_Action;
using Gouraud_Polyline_Action = Gouraud_2DI_Action;
using Gouraud_Polyline_3D_Action = Gouraud_3D_Action;
using Polymarker_Action = Polytriangle_2DI_Action;
using Polygon_2D_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
using Polygon_2DI_Action = void (*)(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
using Dot_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_RGB32*);
using RGB32_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                    const QK_RGB32*, int, const QK_Packing*);
using Index8_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                     const uint8_t*);
using Depth_Rows_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                   const uint16_t*);
using Read_Image_Action = void (*)(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                   const QK_Image_Format&, QK_Shared_Image&);
using Rendition_Only_Action = void (*)(QK_Owner, QK_Rendition_Arg);

// Action records by number.
enum QK_Action : int {
    // The values are written out because they are the indexes into a renderer's action_table, so
    // renumbering one would send its calls to another record. Triangle families take five
    // consecutive numbers in the order 2D, DC, 2DI, DCI, 3D. 2D and DC take QK_Point, 2DI and DCI
    // take QK_DCI_Point, and 3D takes QK_Point_D.
    A_2D_POLYTRIANGLE = 0, A_DC_POLYTRIANGLE = 1, A_2DI_POLYTRIANGLE = 2, A_DCI_POLYTRIANGLE = 3,
    A_3D_POLYTRIANGLE = 4,
    // Each family repeats the same five-way order from its own base: the 2DI form is base + 2, so
    // 5 + 2 = 7 here, against 0 + 2 = 2 for the plain triangles.
    A_2D_COLORIZED_POLYTRIANGLE = 5, A_DC_COLORIZED_POLYTRIANGLE = 6, A_2DI_COLORIZED_POLYTRIANGLE = 7,
    A_DCI_COLORIZED_POLYTRIANGLE = 8, A_3D_COLORIZED_POLYTRIANGLE = 9,
    A_2D_GOURAUD_POLYTRIANGLE = 10, A_DC_GOURAUD_POLYTRIANGLE = 11, A_2DI_GOURAUD_POLYTRIANGLE = 12,
    A_DCI_GOURAUD_POLYTRIANGLE = 13, A_3D_GOURAUD_POLYTRIANGLE = 14,
    // The textured family starts at 20, not 15. The numbers 15 to 19 have no name here, so the
    // enumerators can't be walked as one unbroken range.
    A_2D_TEXTURED_POLYTRIANGLE = 20, A_DC_TEXTURED_POLYTRIANGLE = 21, A_2DI_TEXTURED_POLYTRIANGLE = 22,
    A_DCI_TEXTURED_POLYTRIANGLE = 23, A_3D_TEXTURED_POLYTRIANGLE = 24,
    // Polylines keep the five-way spacing but name only the 2DI, DCI and 3D places. Counting from
    // 25, those are 27, 28 and 29; adding 5 gives the colorized set and adding 10 the gouraud set.
    A_2DI_POLYLINE = 27, A_DCI_POLYLINE = 28, A_3D_POLYLINE = 29,
    A_2DI_COLORIZED_POLYLINE = 32, A_DCI_COLORIZED_POLYLINE = 33, A_3D_COLORIZED_POLYLINE = 34,
    A_2DI_GOURAUD_POLYLINE = 37, A_DCI_GOURAUD_POLYLINE = 38, A_3D_GOURAUD_POLYLINE = 39,
    A_2DI_POLYMARKER = 52,
    // Polygons have the four flat forms and no 3D one. They carry colors but no bool, which gives
    // them the same function types as the gouraud triangles of the same point type.
    A_2D_POLYGON = 62, A_DC_POLYGON = 63, A_2DI_POLYGON = 64, A_DCI_POLYGON = 65,
    A_DCI_DOT = 77,
    // 91 and 93 are separate records with one signature, so a function typed for one also compiles
    // for the other.
    A_DCI_RGB32_IMAGE = 87, A_DCI_INDEX8_IMAGE = 91, A_DCI_INDEX8_IMAGE_2 = 93,
    A_WRITE_DEPTH_IMAGE = 97,
    A_READ_COLOR_IMAGE = 101, A_READ_DEPTH_IMAGE = 103,
    // Both of these take only an owner and a rendition, so whatever area or value they work with
    // has to be reached through those two.
    A_FILL_CLIP_RECTANGLE = 104, A_CLEAR_DEPTH = 105,
};

// Each record's function type, so that a function meant for a record can be
// checked against it where it is compiled.
template <QK_Action A>
struct QK_Action_Signature;
// Turns a record number into its function pointer type at compile time;
// QK_Action_Function<A_DCI_DOT> is Dot_Action. The primary template above is declared but never
// defined, so naming a record that has no signature entry is a compile error, not a silent
// default.
template <QK_Action A>
using QK_Action_Function = typename QK_Action_Signature<A>::type;

// Each use expands to one full specialization, which has to sit at namespace scope and come before
// the first use of that record's type. Naming a record twice is a redefinition error. The macro
// supplies the closing semicolon, so the entries carry none, and it is undefined after the list to
// keep the name out of including files.
#define QK_ACTION_SIGNATURE(RECORD, TYPE) \
    template <>                           \
    struct QK_Action_Signature<RECORD> {  \
        using type = TYPE;                \
    };
// Every enumerator of QK_Action has exactly one entry in this list, and a new record needs both.
// The check compares types, not purposes: several aliases name the same type, such as
// Polyline_Action and Polytriangle_2DI_Action, so a polyline function put in a 2DI triangle record
// still compiles.
QK_ACTION_SIGNATURE(A_2D_POLYTRIANGLE, Polytriangle_2D_Action)
QK_ACTION_SIGNATURE(A_DC_POLYTRIANGLE, Polytriangle_2D_Action)
QK_ACTION_SIGNATURE(A_2DI_POLYTRIANGLE, Polytriangle_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_POLYTRIANGLE, Polytriangle_2DI_Action)
QK_ACTION_SIGNATURE(A_3D_POLYTRIANGLE, Polytriangle_3D_Action)
QK_ACTION_SIGNATURE(A_2D_COLORIZED_POLYTRIANGLE, Colorized_2D_Action)
QK_ACTION_SIGNATURE(A_DC_COLORIZED_POLYTRIANGLE, Colorized_2D_Action)
QK_ACTION_SIGNATURE(A_2DI_COLORIZED_POLYTRIANGLE, Colorized_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_COLORIZED_POLYTRIANGLE, Colorized_2DI_Action)
QK_ACTION_SIGNATURE(A_3D_COLORIZED_POLYTRIANGLE, Colorized_3D_Action)
QK_ACTION_SIGNATURE(A_2D_GOURAUD_POLYTRIANGLE, Gouraud_2D_Action)
QK_ACTION_SIGNATURE(A_DC_GOURAUD_POLYTRIANGLE, Gouraud_2D_Action)
QK_ACTION_SIGNATURE(A_2DI_GOURAUD_POLYTRIANGLE, Gouraud_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_GOURAUD_POLYTRIANGLE, Gouraud_2DI_Action)
QK_ACTION_SIGNATURE(A_3D_GOURAUD_POLYTRIANGLE, Gouraud_3D_Action)
QK_ACTION_SIGNATURE(A_2D_TEXTURED_POLYTRIANGLE, Textured_2D_Action)
QK_ACTION_SIGNATURE(A_DC_TEXTURED_POLYTRIANGLE, Textured_2D_Action)
QK_ACTION_SIGNATURE(A_2DI_TEXTURED_POLYTRIANGLE, Textured_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_TEXTURED_POLYTRIANGLE, Textured_2DI_Action)
QK_ACTION_SIGNATURE(A_3D_TEXTURED_POLYTRIANGLE, Textured_3D_Action)
QK_ACTION_SIGNATURE(A_2DI_POLYLINE, Polyline_Action)
QK_ACTION_SIGNATURE(A_DCI_POLYLINE, Polyline_Action)
QK_ACTION_SIGNATURE(A_3D_POLYLINE, Polyline_3D_Action)
QK_ACTION_SIGNATURE(A_2DI_COLORIZED_POLYLINE, Colorized_Polyline_Action)
QK_ACTION_SIGNATURE(A_DCI_COLORIZED_POLYLINE, Colorized_Polyline_Action)
QK_ACTION_SIGNATURE(A_3D_COLORIZED_POLYLINE, Colorized_Polyline_3D_Action)
QK_ACTION_SIGNATURE(A_2DI_GOURAUD_POLYLINE, Gouraud_Polyline_Action)
QK_ACTION_SIGNATURE(A_DCI_GOURAUD_POLYLINE, Gouraud_Polyline_Action)
QK_ACTION_SIGNATURE(A_3D_GOURAUD_POLYLINE, Gouraud_Polyline_3D_Action)
QK_ACTION_SIGNATURE(A_2DI_POLYMARKER, Polymarker_Action)
QK_ACTION_SIGNATURE(A_2D_POLYGON, Polygon_2D_Action)
QK_ACTION_SIGNATURE(A_DC_POLYGON, Polygon_2D_Action)
QK_ACTION_SIGNATURE(A_2DI_POLYGON, Polygon_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_POLYGON, Polygon_2DI_Action)
QK_ACTION_SIGNATURE(A_DCI_DOT, Dot_Action)
QK_ACTION_SIGNATURE(A_DCI_RGB32_IMAGE, RGB32_Image_Action)
QK_ACTION_SIGNATURE(A_DCI_INDEX8_IMAGE, Index8_Image_Action)
QK_ACTION_SIGNATURE(A_DCI_INDEX8_IMAGE_2, Index8_Image_Action)
QK_ACTION_SIGNATURE(A_WRITE_DEPTH_IMAGE, Depth_Rows_Action)
QK_ACTION_SIGNATURE(A_READ_COLOR_IMAGE, Read_Image_Action)
QK_ACTION_SIGNATURE(A_READ_DEPTH_IMAGE, Read_Image_Action)
QK_ACTION_SIGNATURE(A_FILL_CLIP_RECTANGLE, Rendition_Only_Action)
QK_ACTION_SIGNATURE(A_CLEAR_DEPTH, Rendition_Only_Action)
#undef QK_ACTION_SIGNATURE

// Call an installed action as the host does: function(owner, rendition, ...).
template <class Fn, class... Args>
inline void qk_call_action(const QK_Renderer_Data* renderer, int record, Args... args) {
    // The record number is used directly as an index, so it must be one the table holds. Fn has to
    // be given by the caller, while Args are deduced and taken by value. A reference parameter of
    // Fn, such as the point of a Dot_Action, therefore binds to a copy that lives until the call
    // returns. A null pointer argument should be passed as nullptr or a typed pointer, because a
    // plain 0 is deduced as int and won't convert.
    const Action_Record& r = renderer->action_table[record];
    // The cast accepts any function type, so the compiler can't tell whether Fn fits. Fn must be
    // the type the installed function really has, which QK_Action_Function gives for a known
    // record; calling through another type is undefined behavior. The function must not be null.
    // The first argument is the owner stored in the record, not the renderer passed in, so the
    // function works on whatever owner was installed with it.
    reinterpret_cast<Fn>(r.function)(r.owner, args...);
}

extern "C++" {
// These declarations have C++ linkage, so parameter types are part of the linked symbol and a
// changed parameter list here no longer matches the exported function. This one and the DC form
// below share a type, so only the name shows which record each belongs to.
QK_API void QN_Standard_Draw_2D_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
QK_API void QN_Standard_Draw_DC_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*);
// The point type changes to QK_DCI_Point, so this can't be given to a 2D or DC record without a
// cast.
QK_API void QN_Standard_Draw_2DI_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_DCI_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_3D_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
// The trailing bool sets the colorized type apart from the gouraud one, which also takes points
// and colors. Mixing up the two families is therefore caught at compile time.
QK_API void QN_Standard_Draw_2D_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_DC_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2DI_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                        const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_DCI_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                        const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_3D_Colorized_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                       const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2D_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                     const QK_RGB32*);
QK_API void QN_Standard_Draw_DC_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                     const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                      const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                      const QK_RGB32*);
QK_API void QN_Standard_Draw_3D_Gouraud_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                     const QK_RGB32*);
// The textured actions add parameters, an int, floats and vectors after the colors. These are
// plain pointers without lengths, so caller and function must agree on how many elements each one
// holds.
QK_API void QN_Standard_Draw_2D_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
QK_API void QN_Standard_Draw_DC_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
QK_API void QN_Standard_Draw_2DI_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                       const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                       const QK_Vector*);
QK_API void QN_Standard_Draw_DCI_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                       const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                       const QK_Vector*);
// Differs from the flat textured forms only in the point type; the arguments after the points are
// the same.
QK_API void QN_Standard_Draw_3D_Textured_Polytriangle(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                      const QK_RGB32*, const QK_Parameter*, int, const float*,
                                                      const QK_Vector*);
// Has the same type as the 2DI and DCI triangle functions and the polymarker function.
QK_API void QN_Standard_Draw_2DI_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_DCI_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
QK_API void QN_Standard_Draw_3D_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*);
QK_API void QN_Standard_Draw_2DI_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                    const QK_RGB32*, bool);
// Keeps the bool of the colorized triangles, and its type is the same as that of records 7 and 8.
QK_API void QN_Standard_Draw_DCI_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                    const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_3D_Colorized_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                   const QK_RGB32*, bool);
QK_API void QN_Standard_Draw_2DI_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                  const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*,
                                                  const QK_RGB32*);
QK_API void QN_Standard_Draw_3D_Gouraud_Polyline(QK_Owner, QK_Rendition_Arg, int, const QK_Point_D*,
                                                 const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Polymarker(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*);
// Has the type of the 2D gouraud triangle function, so the signature check can't tell these two
// apart.
QK_API void QN_Standard_Draw_2D_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_DC_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_2DI_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_Polygon(QK_Owner, QK_Rendition_Arg, int, const QK_DCI_Point*, const QK_RGB32*);
// Takes a single point by reference in place of a count and an array, so there is no empty case
// and the point can't be null.
QK_API void QN_Standard_Draw_DCI_Dot(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_RGB32*);
QK_API void QN_Standard_Draw_DCI_RGB32_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                             int, const QK_RGB32*, int, const QK_Packing*);
// Fits records 91 and 93 alike, since both are registered with Index8_Image_Action.
QK_API void QN_Standard_Draw_DCI_Index8_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                              int, const uint8_t*);
// Only the element type of the last pointer, 16-bit here, separates this from the 8-bit image
// function above.
QK_API void QN_Standard_Write_Depth_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&, int,
                                          const uint16_t*);
// The format is read-only, while the image handle is a non-const reference, so the function can
// replace or fill what the handle refers to.
QK_API void QN_Standard_Read_Color_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                         const QK_Image_Format&, QK_Shared_Image&);
// Shares its type with the color read, so the record number alone decides which of the two a call
// reaches.
QK_API void QN_Standard_Read_Depth_Image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point&, const QK_DCI_Point&,
                                         const QK_Image_Format&, QK_Shared_Image&);
QK_API void QN_Standard_Fill_Clip_Rectangle(QK_Owner, QK_Rendition_Arg);
// do_nothing in establish_table.h has this same signature, which is what lets it stand in record
// 105.
QK_API void QN_Standard_Clear_Depth(QK_Owner, QK_Rendition_Arg);

// The host's rectangle fill, which record 104's standard content calls with
// the rendition's clip rectangle.
QK_API void QN_Span_DC_Rectangle(QK_Owner, QK_Rendition_Arg, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
}
