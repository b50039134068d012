// Matrices of the substitute host: enough of a projective 4 x 4 transform
// for a driver to map device points back through a rendition's transform.
#include <cfloat>
#include <cmath>

#include "quarrowkit.h"

namespace {

// Out-of-range narrowing is left undefined by the language; infinity is not.
float narrow(double v) {
    // NaN fails both comparisons and reaches the cast, which keeps it NaN.
    if (v > double(FLT_MAX)) return INFINITY;
    if (v < -double(FLT_MAX)) return -INFINITY;
    return float(v);
}

template <class T>
void set_identity(T (&m)[4][4], bool identity) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = identity && r == c ? T(1) : T(0);
}

// The 3 x 3 determinant of m without row `row` and column `column`.
template <class T>
T minor3(const T (&m)[4][4], int row, int column) {
    // Each array lists the three kept indices in ascending order: row 1 gives rows {0, 2, 3}. Both
    // arguments must lie in 0..3, since any other value would skip nothing and write a fourth
    // entry past the end.
    int rows[3], columns[3];
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != row) rows[k++] = i;
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != column) columns[k++] = i;
    const auto at = [&](int r, int c) { return m[rows[r]][columns[c]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

// The cofactor matrix, transposed: adjoint[c][r] = (-1)^(r+c) minor(r, c).
template <class T>
void classical_adjoint(const T (&m)[4][4], T (&out)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The sign follows the parity of r + c: the minor of row 0, column 1 is negated and
            // stored in out[1][0]. Nothing is divided by the determinant, so a singular matrix
            // still has an adjoint. out must be a different array from m, which is read until the
            // last entry is written.
            const T minor = minor3(m, r, c);
            out[c][r] = (r + c) % 2 == 0 ? minor : -minor;
        }
}

template <class T>
void apply(const T (&m)[4][4], T x, T y, T z, T (&h)[4]) {
    // The point is a column vector with an implied fourth component of 1, so column 3 holds the
    // translation.
    for (int r = 0; r < 4; ++r) h[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
}

}  // namespace

QK_Matrix_Single_Data::QK_Matrix_Single_Data(bool identity) {
    precision = 0;
    set_identity(m, identity);
}

// A copy is about to change: it computes its own adjoint when asked.
Counted_Object* QK_Matrix_Single_Data::clone() const {
    QK_Matrix_Single_Data* copy = new QK_Matrix_Single_Data(*this);
    // operator new can return null, in which case no constructor has run and there is nothing to
    // release.
    if (copy) copy->adjoint.release();
    return copy;
}

void QK_Matrix_Single_Data::transform(const QK_Point& in, QK_Point& out, float* w, float z_offset) const {
    float h[4];
    apply(m, in.x, in.y, in.z + z_offset, h);
    // Perspective divide: h = (2, 4, 6, 2) gives the point (1, 2, 3), and w receives the divisor
    // 2. h is complete before out is written, so in and out may be the same point.
    out = QK_Point{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    if (w) *w = h[3];
}

void QK_Matrix_Single_Data::validate_adjoint() {
    if (adjoint) return;
    // The zero matrix is only a container, as classical_adjoint writes all sixteen entries. If the
    // allocation fails, adjoint stays empty and a later call tries again, so a caller must check
    // it before use.
    QK_Matrix_Single_Data* data = new QK_Matrix_Single_Data(false);
    if (!data) return;
    classical_adjoint(m, data->m);
    adjoint.assign(data);
}

QK_Matrix_Double_Data::QK_Matrix_Double_Data(bool identity) {
    precision = 1;
    set_identity(m, identity);
}

Counted_Object* QK_Matrix_Double_Data::clone() const {
    QK_Matrix_Double_Data* copy = new QK_Matrix_Double_Data(*this);
    if (copy) copy->adjoint.release();
    return copy;
}

void QK_Matrix_Double_Data::transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const {
    double h[4];
    apply(m, in.x, in.y, in.z + z_offset, h);
    out = QK_Point_D{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    // The point keeps double precision, but w is a float here too, hence the range-checked
    // narrowing.
    if (w) *w = narrow(h[3]);
}

void QK_Matrix_Double_Data::validate_adjoint() {
    if (adjoint) return;
    QK_Matrix_Double_Data* data = new QK_Matrix_Double_Data(false);
    if (!data) return;
    classical_adjoint(m, data->m);
    adjoint.assign(data);
}

void QK_Matrix::allocate(int32_t precision, bool identity) {
    if (precision == 0) assign(new QK_Matrix_Single_Data(identity));
    else assign(new QK_Matrix_Double_Data(identity));
}

void QK_Matrix::transform(const QK_Point_D& in, QK_Point_D& out, float* w, double z_offset) const {
    const QK_Matrix_Data* data = get();
    // A handle without data acts as the identity, whose w is 1.
    if (!data) {
        out = in;
        if (w) *w = 1.0f;
    } else if (data->precision == 0) {
        // The precision set by each constructor is what makes these downcasts valid. Single data
        // computes in float throughout, so the result is only widened afterwards and regains no
        // digits.
        QK_Point q;
        static_cast<const QK_Matrix_Single_Data*>(data)->transform(
            QK_Point{narrow(in.x), narrow(in.y), narrow(in.z)}, q, w, narrow(z_offset));
        out = QK_Point_D{q.x, q.y, q.z};
    } else {
        static_cast<const QK_Matrix_Double_Data*>(data)->transform(in, out, w, z_offset);
    }
}

QK_Matrix_Data::~QK_Matrix_Data() = default;
