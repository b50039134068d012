// The double-precision pre-clip of one triangle: Sutherland-Hodgman against
// the four sides of the box, every attribute interpolated along the cut
// edges, the result rounded to integer points and laid out as a strip. The
// cut points themselves come from the edge's line (preclip_cut.h), so that
// a triangle reaching any finite distance beyond the box keeps its shape.
#include <cmath>
#include <vector>

#include "internal.h"
#include "preclip_cut.h"

namespace {

// A vertex with every attribute the caller may give, in double.
struct Clip_Vertex {
    double x, y, z;
    double color[4];  // blue, green, red, alpha
    double weight;
    double normal[3];
    std::vector<double> params;  // param_width triples
};

// The point of a -> b where its x (or y) reaches bound, at the fraction t
// of the way for the attributes.
Clip_Vertex cut(const Clip_Vertex& a, const Clip_Vertex& b, bool use_y, double bound, double t) {
    Clip_Vertex v;
    if (use_y) {
        v.x = qk::preclip::cut_coordinate(a.y, a.x, b.y, b.x, bound);
        v.y = bound;
    } else {
        v.x = bound;
        v.y = qk::preclip::cut_coordinate(a.x, a.y, b.x, b.y, bound);
    }
    v.z = a.z + (b.z - a.z) * t;
    for (int i = 0; i < 4; ++i) v.color[i] = a.color[i] + (b.color[i] - a.color[i]) * t;
    v.weight = a.weight + (b.weight - a.weight) * t;
    for (int i = 0; i < 3; ++i) v.normal[i] = a.normal[i] + (b.normal[i] - a.normal[i]) * t;
    v.params.resize(a.params.size());
    for (std::size_t i = 0; i < a.params.size(); ++i) v.params[i] = a.params[i] + (b.params[i] - a.params[i]) * t;
    return v;
}

// Keeps the part of the polygon where coordinate (x or y) times sign is at
// most bound times sign.
std::vector<Clip_Vertex> clip_side(const std::vector<Clip_Vertex>& in, bool use_y, double bound, double sign) {
    std::vector<Clip_Vertex> out;
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Clip_Vertex& a = in[i];
        const Clip_Vertex& b = in[(i + 1) % n];
        const double da = ((use_y ? a.y : a.x) - bound) * sign;
        const double db = ((use_y ? b.y : b.x) - bound) * sign;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0))
            out.push_back(cut(a, b, use_y, bound, qk::preclip::share(da, da, db)));
    }
    return out;
}

int32_t round_coordinate(double v) {
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.49999999999);
    if (!(r > -2147483649.0 && r < 2147483648.0)) return INT32_MIN;
    return int32_t(r);
}

// A cut through an infinite coordinate interpolates at a NaN fraction: NaN
// fails both comparisons and reads as 0 rather than reaching the conversion.
uint8_t color_byte(double v) {
    const double r = std::floor(v + 0.5);
    return uint8_t(r > 0 ? (r < 255 ? r : 255) : 0);
}

}  // namespace

bool QN_Preclip_2D_Triangle(const QK_Renderer_Data*, const QK_Rendition*, const QK_Int_Rectangle& box,
                            const QK_Point_D triangle[3], int& count, QK_DCI_Point* points_out,
                            const QK_RGB32* colors, QK_RGB32* colors_out, const QK_Parameter* params,
                            int param_width, QK_Parameter* params_out, const float* floats, float* floats_out,
                            const QK_Vector* normals, QK_Vector* normals_out) {
    {
        qk::Logged_Call call;
        call.function = "QN_Preclip_2D_Triangle";
        call.count = 3;
        call.points_d.assign(triangle, triangle + 3);
        qk::detail::log_call(std::move(call));
    }
    const int width = params && param_width > 0 ? param_width : 0;
    std::vector<Clip_Vertex> polygon(3);
    for (int k = 0; k < 3; ++k) {
        Clip_Vertex& v = polygon[std::size_t(k)];
        v.x = triangle[k].x;
        v.y = triangle[k].y;
        v.z = triangle[k].z;
        const QK_RGB32 c = colors ? colors[k] : QK_RGB32{0, 0, 0, 0};
        v.color[0] = c.b;
        v.color[1] = c.g;
        v.color[2] = c.r;
        v.color[3] = c.a;
        v.weight = floats ? floats[k] : 0.0;
        v.normal[0] = normals ? normals[k].x : 0.0;
        v.normal[1] = normals ? normals[k].y : 0.0;
        v.normal[2] = normals ? normals[k].z : 0.0;
        for (int p = 0; p < width; ++p)
            for (int j = 0; j < 3; ++j) v.params.push_back(params[k * width + p].p[j]);
    }
    polygon = clip_side(polygon, false, box.xmin, -1.0);
    polygon = clip_side(polygon, false, box.xmax, 1.0);
    polygon = clip_side(polygon, true, box.ymin, -1.0);
    polygon = clip_side(polygon, true, box.ymax, 1.0);
    const int n = int(polygon.size());
    if (n < 3 || n > 8) return false;

    // A convex polygon as a strip: 0, 1, n - 1, 2, n - 2, ...
    count = n;
    int low = 1, high = n - 1;
    for (int k = 0; k < n; ++k) {
        const int source = k == 0 ? 0 : (k % 2 == 1 ? low++ : high--);
        const Clip_Vertex& v = polygon[std::size_t(source)];
        points_out[k] = QK_DCI_Point{round_coordinate(v.x), round_coordinate(v.y), round_coordinate(v.z)};
        if (colors && colors_out)
            colors_out[k] = QK_RGB32{color_byte(v.color[0]), color_byte(v.color[1]), color_byte(v.color[2]),
                                     color_byte(v.color[3])};
        if (floats && floats_out) floats_out[k] = float(v.weight);
        if (normals && normals_out)
            normals_out[k] = QK_Vector{float(v.normal[0]), float(v.normal[1]), float(v.normal[2])};
        if (width > 0 && params_out)
            for (int p = 0; p < width; ++p)
                for (int j = 0; j < 3; ++j)
                    params_out[k * width + p].p[j] = float(v.params[std::size_t(p * 3 + j)]);
    }
    return true;
}
