// The host's geometry: contour sets and the complex-clip mask made from
// them, outcodes, polygon ranking, the double-precision pre-clip and matrices.
#pragma once

#include <cstdint>

#include "qk_api.h"
#include "qk_images.h"
#include "qk_objects.h"
#include "qk_values.h"

class QK_Renderer_Data;
class QK_Rendition;

// ---------------------------------------------------------------------------
// Contour sets and the complex-clip mask
// ---------------------------------------------------------------------------

using QK_Triangle_Callback = void (*)(const QK_Point& a, const QK_Point& b, const QK_Point& c, void* context);

class QK_API QK_Contour_Set_Data : public Counted_Object {
public:
    QK_Contour_Set_Data();
    QK_Contour_Set_Data(const QK_Contour_Set_Data& other);
    ~QK_Contour_Set_Data() override;
    Counted_Object* clone() const override;

    void add_contour(int32_t count, const QK_Point* points);
    // Drop the coordinate along the given axis: the set becomes planar.
    void force_projection(const QK_Vector& axis);
    // Ear clipping of every contour; one callback per triangle.
    void triangulate(QK_Triangle_Callback emit, void* context) const;

    int32_t contour_count() const;
    int32_t point_count(int32_t contour) const;
    const QK_Point* points(int32_t contour) const;

private:
    struct Storage;
    Storage* storage_;
};

class QK_API QK_Contour_Set : public Counted_Handle<QK_Contour_Set_Data> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Contour_Set() = default;
    // One contour of count points.
    QK_Contour_Set(int32_t count, const QK_Point* points, bool closed);
};

class QK_API Frame_Buffer_Mask : public QK_Object {
public:
    Frame_Buffer_Mask();
    virtual ~Frame_Buffer_Mask();

    // Size the mask image for the window; bit (c, r) stands for device
    // (c + origin x, r + origin y).
    int establish_configuration(int32_t width, int32_t height, int32_t origin_x, int32_t origin_y);
    // Set every bit whose pixel lies outside the clip (even-odd rule) and
    // record the clip's change id as the key.
    int clear_and_rasterize_mask(const QK_Contour_Set& clip);

    QK_Shared_Image mask_image;
    QK_Shared_Image second_image;
    uint32_t key = 0;
    QK_Shared_Image third_image;
    Frame_Buffer_Mask* next = nullptr;
    Frame_Buffer_Mask* previous = nullptr;
    uintptr_t reserved = 0;

    int32_t origin_x = 0, origin_y = 0;  // host bookkeeping
};

extern "C++" {
// Classify points against an inclusive rectangle: one code per point in the
// low 4 bits (0 inside). Returns count when every code is 0, 0 only when the
// AND of all codes is non-zero, another value otherwise.
QK_API int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_DCI_Point* points, int16_t* codes);
QK_API int QN_Clip(const QK_Int_Rectangle& rectangle, int count, const QK_Point_D* points, int16_t* codes);

// 0 where the polygon can be drawn as one zig-zag strip (convex and simple).
QK_API QK_Polygon_Rank QN_Rank_Polygon(int count, const QK_Point* points);
}

// ---------------------------------------------------------------------------
// Double-precision pre-clip
// ---------------------------------------------------------------------------

// Cut a triangle of points relative to the window origin to the box in
// double precision; on true, count vertices (at most 8) of the visible part
// are left in points_out as a triangle strip of integer points, with the
// attributes that were given (colors: three; params: param_width triples
// per vertex; floats and normals: one per vertex) interpolated into their
// outputs. False when nothing of the triangle lies in the box.
extern "C++" QK_API bool QN_Preclip_2D_Triangle(const QK_Renderer_Data* renderer, const QK_Rendition* rendition,
                                                const QK_Int_Rectangle& box, const QK_Point_D triangle[3], int& count,
                                                QK_DCI_Point* points_out, const QK_RGB32* colors,
                                                QK_RGB32* colors_out, const QK_Parameter* params, int param_width,
                                                QK_Parameter* params_out, const float* floats, float* floats_out,
                                                const QK_Vector* normals, QK_Vector* normals_out);

// Cut one polyline segment (two points, absolute device coordinates) to the
// inclusive box in double precision and write the cut ends as integer device
// points, absolute too. Head: segment[0] is outside (its code given), the
// entry point is written. Tail: segment[1] is outside, the exit point is
// written. Ends: both are outside (codes[0], codes[1]); false when the
// segment misses the box, else both cut ends. With colors (the segment's
// two), each cut end's color is interpolated into out_color(s).
extern "C++" {
QK_API void QN_Preclip_Head(int16_t code, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                            const QK_RGB32* colors, QK_RGB32* out_color);
QK_API void QN_Preclip_Tail(int16_t code, const QK_Int_Rectangle& box, const QK_Point_D* segment, QK_DCI_Point* out,
                            const QK_RGB32* colors, QK_RGB32* out_color);
QK_API bool QN_Preclip_Ends(const int16_t* codes, const QK_Int_Rectangle& box, const QK_Point_D* segment,
                            QK_DCI_Point* out, const QK_RGB32* colors, QK_RGB32* out_colors);
}

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------

// The data behind a QK_Matrix (and behind a rendition's transform): a 4 x 4
// matrix m[row][column] applied to column vectors (x, y, z, 1), and its
// classical adjoint, kept as data of the same precision once computed.
class QK_API QK_Matrix_Data : public Counted_Object {
public:
    // Out of line, so the class's type information lives in the host only.
    ~QK_Matrix_Data() override;
    int32_t precision = 0;  // 0 single (QK_Matrix_Single_Data), otherwise double (QK_Matrix_Double_Data)
    Counted_Handle<QK_Matrix_Data> adjoint;  // null until validate_adjoint
};

class QK_API QK_Matrix_Single_Data : public QK_Matrix_Data {
public:
    explicit QK_Matrix_Single_Data(bool identity);
    Counted_Object* clone() const override;
    // out = (X, Y, Z) / W for (X, Y, Z, W) = m (x, y, z + z_offset, 1);
    // W goes to *w when w is given.
    void transform(const QK_Point& in, QK_Point& out, float* w, float z_offset) const;
    void validate_adjoint();
    float m[4][4];
};

class QK_API QK_Matrix_Double_Data : public QK_Matrix_Data {
public:
    explicit QK_Matrix_Double_Data(bool identity);
    Counted_Object* clone() const override;
    void transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const;
    void validate_adjoint();
    double m[4][4];
};

class QK_API QK_Matrix : public Counted_Handle<QK_Matrix_Data> {
public:
    using Counted_Handle::Counted_Handle;
    QK_Matrix() = default;

    // New data of the precision (0 single), the identity when identity is
    // set, all zero otherwise; stays null when the allocation fails.
    void allocate(int32_t precision, bool identity);
    // The transform of the data's own precision; without data, the identity.
    void transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const;
};
