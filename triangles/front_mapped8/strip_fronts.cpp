// The 2D and 2DI strip entries of the 8-bit buffer and their masked strips.
// Each entry runs its own chain of tests, in its own order, and forwards the
// call unchanged at the first that holds; only then does it split the strip
// by outcode (the split of the 32-bit front ends, written once, under the
// 8-bit rule: a triangle wholly beyond one side is skipped also right after
// a crossing one): inside runs go straight to the DCI rasterizers of the
// 8-bit buffer, crossing triangles to the single-triangle drawers of this
// family.
#include "triangles/front_mapped8/front_strips.h"

#include "core/mask_cache.h"
#include "raster/pixel_rules.h"
#include "triangles/front_mapped8/triangle_drawers.h"
#include "triangles/front_common.h"
#include "triangles/front_split.h"
#include "triangles/mapped8/strips.h"
#include "triangles/strip_split.h"

using namespace front;
using namespace front::mapped8;

namespace {

// The drawers of one path: solid (pattern 64 read as it is) and patterned.
template <class Edge>
struct Drawer_Pair {
    // Both members take the same Record<Edge>, so Crossing::draw can fill the record first and
    // pick the drawer afterwards by the split's solid flag.
    Drawer<Edge> solid;
    Drawer<Edge> pattern;
};

// What every crossing triangle of one call shares: the drawer mode, the
// pattern, the cube and the palette indices, read once per call.
class Crossing {
public:
    // split builds this object only after start_split has succeeded and the strip has turned out
    // not to lie wholly inside, so a strip drawn in one call skips this setup. It is meant to live
    // no longer than that call, whose owner and rendition it holds.
    Crossing(QK_Owner owner, QK_Rendition_Arg rendition, const Split_Start& start)
        : owner_(owner), rendition_(rendition), solid_(start.solid), pattern_(start.pattern) {
        const Raster_Renderer* r = renderer_of(owner);
        fields_.cube = r->color_cube;
        // Both indices are read through the rendition's color entry without a null test, so that
        // entry has to exist for colorized and gouraud strips too, although they bring their own
        // colors.
        fields_.index = (*rendition)->color->color_index;
        fields_.background_index = (*rendition)->color->pattern_background_index;
        origin_[0] = r->window_origin_x;
        origin_[1] = r->window_origin_y;
    }

    // The record's color pointer is null on this path and no cube coordinates are filled in; for
    // the color, the drawers get the palette indices in fields_ and the rendition itself.
    template <class Edge>
    void one_color(const Drawer_Pair<Edge>& drawers, const QK_DCI_Point* points) const {
        draw(drawers, points, nullptr, fields_);
    }

    // The color's place in the cube, fixed for the triangle.
    template <class Edge>
    void colorized(const Drawer_Pair<Edge>& drawers, const QK_DCI_Point* points, const QK_RGB32* color) const {
        // Works on a copy: the method is const and fields_ is shared by the whole strip, so one
        // triangle's coordinates must not show up in the next one's record.
        Cube_Fields f = fields_;
        // Each channel uses its own scale of the cube and lands in its own slot, red in 0, green
        // in 1, blue in 2; the same 0x80 is added to all three. A cube_coordinate result of 0x300,
        // for instance, is stored as 0x380.
        f.coordinate[0] = cube_coordinate(color->r, f.cube.red_scale) + 0x80;
        f.coordinate[1] = cube_coordinate(color->g, f.cube.green_scale) + 0x80;
        f.coordinate[2] = cube_coordinate(color->b, f.cube.blue_scale) + 0x80;
        draw(drawers, points, color, f);
    }

    // colors points at the first corner's color and the next two entries belong to the other
    // corners, matching points[0] to points[2]; the caller shifts both arrays by the same triangle
    // index. The shared fields go in unchanged, as no single place in the cube holds for the whole
    // triangle.
    template <class Edge>
    void gouraud(const Drawer_Pair<Edge>& drawers, const QK_DCI_Point* points, const QK_RGB32* colors) const {
        draw(drawers, points, colors, fields_);
    }

private:
    // Builds a fresh record on the stack for each triangle. The drawers get it through a non-const
    // pointer, so whatever one writes there is gone before the next triangle; for the same reason
    // a drawer must not keep the pointer after it returns. Points and colors stay in the caller's
    // arrays, which the record only refers to.
    template <class Edge>
    void draw(const Drawer_Pair<Edge>& drawers, const QK_DCI_Point* points, const QK_RGB32* color,
              const Cube_Fields& fields) const {
        Record<Edge> record;
        record.points = points;
        record.color = color;
        record.pattern = pattern_;
        record.extra = fields;
        (solid_ ? drawers.solid : drawers.pattern)(owner_, rendition_, &record, origin_);
    }

    QK_Owner owner_;
    QK_Rendition_Arg rendition_;
    // One flag decides for the whole strip, so solid and patterned drawers are not mixed within
    // one call.
    bool solid_;
    Pattern_Source pattern_;
    // The constructor sets the cube and the two indices; coordinate is filled by colorized alone,
    // in its copy.
    Cube_Fields fields_;
    // Window origin, x first and then y. The drawers receive a bare pointer to it, so the length
    // of two and the order are part of their contract.
    int32_t origin_[2];
};

using Split_Rule = strip_split::Skip_Outside_Everywhere;

// Classify, then hand the whole strip, each run (first triangle, triangles)
// and each crossing triangle to their targets.
template <class Whole, class Run, class Cross>
void split(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points, Whole&& whole,
           Run&& run, Cross&& cross) {
    // Holds the outcodes of the strip's points, so count must already have passed too_few_points
    // in the entry. The buffer has to live until split_strip returns, since start_split is given
    // it to fill and split_strip reads it.
    Outcode_Buffer codes(count);
    Split_Start start;
    // A false result ends the call with nothing drawn; start and the codes are used only after
    // success.
    if (!start_split(renderer_of(owner), rendition, count, points, codes.data(), &start)) return;
    // A strip that lies wholly inside goes to the rasterizer in one piece with its original count,
    // without a Crossing and without a walk over the codes.
    if (start.all_inside) return whole();
    const Crossing crossing(owner, rendition, start);
    // t is the index of the triangle's first point: triangle t uses points t, t + 1 and t + 2, and
    // the last possible t is count - 3. A triangle that Split_Rule skips reaches neither callback.
    strip_split::split_strip<Split_Rule>(count, codes.data(), run, [&](int t) { cross(crossing, t); });
}

// inside and drawers have to belong to the same path, alike in depth and mask. The compiler does
// not check this, because Edge is simply deduced from the pair that is passed.
template <class Edge>
void split_one_color(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                     Polytriangle_2DI_Action inside, const Drawer_Pair<Edge>& drawers) {
    // A run of n triangles needs n + 2 points. With first 3 and triangles 4, inside gets points +
    // 3 and a count of 6, that is points 3 to 8; a crossing triangle 7 after it starts at points +
    // 7 and shares points 7 and 8 with the run.
    split(
        owner, rendition, count, points, [&] { inside(owner, rendition, count, points); },
        [&](int first, int triangles) { inside(owner, rendition, triangles + 2, points + first); },
        [&](const Crossing& c, int t) { c.one_color(drawers, points + t); });
}

// colors[i] for triangle i, or colors[0] for all when single.
template <class Edge>
void split_colorized(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                     const QK_RGB32* colors, bool single, Colorized_2DI_Action inside,
                     const Drawer_Pair<Edge>& drawers) {
    // Tested before a pointer is shifted or a point classified; when the test fails, the strip is
    // dropped without a report.
    if (!arrays_given(points, colors)) return;
    // For triangle 5 this yields colors + 5, or plain colors when single. A strip of count points
    // therefore needs count - 2 colors in the first case and one in the second.
    const auto color_of = [&](int t) { return single ? colors : colors + t; };
    split(
        owner, rendition, count, points, [&] { inside(owner, rendition, count, points, colors, single); },
        [&](int first, int triangles) {
            // The rasterizer sees the run as a strip of its own, so the color pointer has to move
            // with it: the run's triangle 0 must find the color of triangle first. single goes
            // along unchanged, so that one color is still read as one.
            inside(owner, rendition, triangles + 2, points + first, color_of(first), single);
        },
        [&](const Crossing& c, int t) { c.colorized(drawers, points + t, color_of(t)); });
}

// colors[k] for point k. A crossing triangle whose first and second, and
// second and third, colors lie within 3 in red, green and blue is drawn by
// the colorized drawers of the path in its first color.
template <class Edge, class Flat_Edge>
void split_gouraud(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_DCI_Point* points,
                   const QK_RGB32* colors, Gouraud_2DI_Action inside, const Drawer_Pair<Edge>& shaded,
                   const Drawer_Pair<Flat_Edge>& flat) {
    // Colors belong to points here, so count of them are needed, two more than a colorized strip
    // with a color per triangle has.
    if (!arrays_given(points, colors)) return;
    // The run callback shifts points and colors by the same first, which keeps each color on its
    // point: first 2 with 3 triangles passes points 2 to 6 and colors 2 to 6. Inside runs go to
    // the gouraud rasterizer without the near-flat test made below.
    split(
        owner, rendition, count, points, [&] { inside(owner, rendition, count, points, colors); },
        [&](int first, int triangles) { inside(owner, rendition, triangles + 2, points + first, colors + first); },
        [&](const Crossing& c, int t) {
            const QK_RGB32* v = colors + t;
            // Neighbors in strip order are compared, not the first against the third, so a slow
            // ramp passes: reds of 100, 102 and 104 count as near although the ends differ by 4.
            // The flat drawers have another edge type than the shaded ones, hence the two edge
            // parameters of the template.
            if (colors_near(v[0], v[1]) && colors_near(v[1], v[2])) c.colorized(flat, points + t, v);
            else c.gouraud(shaded, points + t, v);
        });
}

// The order is solid, then pattern. Both drawers of a pair have the same type, so swapping them
// would compile and send solid fills to the patterned drawer. A drawer made for another edge type
// does not compile here.
constexpr Drawer_Pair<X_Edge> kOneColor = {draw_clipped_triangle_solid_mapped8, draw_clipped_triangle_pattern_mapped8};
// Has the same edge type as kOneColor, so the compiler does not tell the two apart. It also serves
// as the flat pair of gouraud strips without depth or mask.
constexpr Drawer_Pair<X_Edge> kColorized = {draw_clipped_colorized_triangle_solid_mapped8,
                                            draw_clipped_colorized_triangle_pattern_mapped8};
// The edge type differs from that of kColorized, which is why split_gouraud takes the two pairs as
// separate arguments.
constexpr Drawer_Pair<Gouraud_Edge_Mapped8> kGouraud = {draw_clipped_gouraud_triangle_solid_mapped8,
                                                        draw_clipped_gouraud_triangle_pattern_mapped8};
// Pairing this with a rasterizer without depth would compile as well, and inside and crossing
// triangles of one strip would then treat depth differently.
constexpr Drawer_Pair<Flat_Z_Edge> kOneColorZ = {draw_clipped_triangle_solid_mapped8_z,
                                            draw_clipped_triangle_pattern_mapped8_z};
// Doubles as the flat pair of gouraud strips with depth, so near-flat triangles stay on the depth
// path.
constexpr Drawer_Pair<Flat_Z_Edge> kColorizedZ = {draw_clipped_colorized_triangle_solid_mapped8_z,
                                             draw_clipped_colorized_triangle_pattern_mapped8_z};
constexpr Drawer_Pair<Gouraud_Z_Edge_Mapped8> kGouraudZ = {draw_clipped_gouraud_triangle_solid_mapped8_z,
                                                           draw_clipped_gouraud_triangle_pattern_mapped8_z};
// Shares X_Edge with kOneColor, so nothing but the name keeps masked and unmasked apart. It goes
// with the masked rasterizer; mixed, the two kinds of triangle in one strip would be clipped
// differently.
constexpr Drawer_Pair<X_Edge> kOneColorMasked = {draw_clipped_triangle_solid_masked_mapped8,
                                                 draw_clipped_triangle_pattern_masked_mapped8};
// Also the flat pair of masked gouraud strips, so that a near-flat triangle is still drawn through
// the mask.
constexpr Drawer_Pair<X_Edge> kColorizedMasked = {draw_clipped_colorized_triangle_solid_masked_mapped8,
                                                  draw_clipped_colorized_triangle_pattern_masked_mapped8};
constexpr Drawer_Pair<Gouraud_Edge_Mapped8> kGouraudMasked = {draw_clipped_gouraud_triangle_solid_masked_mapped8,
                                                              draw_clipped_gouraud_triangle_pattern_masked_mapped8};
constexpr Drawer_Pair<Flat_Z_Edge> kOneColorMaskedZ = {draw_clipped_triangle_solid_masked_mapped8_z,
                                                  draw_clipped_triangle_pattern_masked_mapped8_z};
// Also the flat pair of masked gouraud strips with depth; it keeps both the mask and the depth for
// near-flat triangles.
constexpr Drawer_Pair<Flat_Z_Edge> kColorizedMaskedZ = {draw_clipped_colorized_triangle_solid_masked_mapped8_z,
                                                   draw_clipped_colorized_triangle_pattern_masked_mapped8_z};
constexpr Drawer_Pair<Gouraud_Z_Edge_Mapped8> kGouraudMaskedZ = {
    draw_clipped_gouraud_triangle_solid_masked_mapped8_z, draw_clipped_gouraud_triangle_pattern_masked_mapped8_z};

}  // namespace

// --- 2D wrappers: round x, y and z, then the 2DI entry of the same kind -----------------------------

void draw_2d_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    // A renderer without a color buffer ends the call first, so not even the standard routine is
    // reached. The pattern test precedes the count test, so a strip with too few points still goes
    // to the standard routine when its pattern is unsupported.
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_2D_Polytriangle(owner, rendition, count, points);
    if (too_few_points(count)) return;
    // The 2DI entry runs its own chain again, and the test for the clip mask is made there, not in
    // this wrapper.
    round_and_draw(owner, rendition, count, points, draw_2di_polytriangle_mapped8);
}

void draw_2d_colorized_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    // The standard routine gets the caller's points as they came, before rounding.
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_points(count)) return;
    // colors and single follow the target as extra arguments for the 2DI entry. arrays_given is
    // not called here but later, in the split.
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_mapped8, colors,
                                single);
}

void draw_2d_gouraud_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_points(count)) return;
    // colors stays indexed by point, so the rounded strip has to keep the number and order of the
    // points.
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_mapped8, colors);
}

void draw_2d_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count, const QK_Point* points) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_2D_Polytriangle(owner, rendition, count, points);
    if (too_few_points(count)) return;
    // Leaves for the wrapper without depth before rounding, so the points are rounded once, on
    // that path. A missing depth buffer is not tested here; the 2DI entry with depth does that.
    if (depth_switched_off(rendition)) return draw_2d_polytriangle_mapped8(owner, rendition, count, points);
    round_and_draw(owner, rendition, count, points, draw_2di_polytriangle_mapped8_z);
}

void draw_2d_colorized_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                              const QK_Point* points, const QK_RGB32* colors, bool single) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_points(count)) return;
    // Forwards to the 2D wrapper and not to the 2DI entry, because the points are still unrounded
    // QK_Point values.
    if (depth_switched_off(rendition))
        return draw_2d_colorized_polytriangle_mapped8(owner, rendition, count, points, colors, single);
    round_and_draw(owner, rendition, count, points, draw_2di_colorized_polytriangle_mapped8_z, colors,
                                single);
}

void draw_2d_gouraud_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_Point* points, const QK_RGB32* colors) {
    if (!has_color_buffer(renderer_of(owner))) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2D_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_points(count)) return;
    // From here on the strip does not need a depth buffer, as the path it takes does not ask for
    // one.
    if (depth_switched_off(rendition))
        return draw_2d_gouraud_polytriangle_mapped8(owner, rendition, count, points, colors);
    round_and_draw(owner, rendition, count, points, draw_2di_gouraud_polytriangle_mapped8_z, colors);
}

// --- 2DI entries without depth ------------------------------------------------------------------------
// The one-color runs merge under merge control (the DCI rasterizer does), as
// do the crossing triangles; of colorized strips only the crossing triangles
// merge, of gouraud strips only the near-flat ones the colorized drawer draws.

void draw_2di_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                   const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_2DI_Polytriangle(owner, rendition, count, points);
    if (too_few_points(count)) return;
    // Stands last because mask_applies does more than test: it also makes the mask current, and
    // the masked entry relies on that. The two calls belong directly together.
    if (mask_applies(renderer, rendition)) return draw_2di_polytriangle_masked_mapped8(owner, rendition, count, points);
    split_one_color(owner, rendition, count, points, draw_dci_polytriangle_mapped8, kOneColor);
}

void draw_2di_colorized_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_points(count)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_colorized_polytriangle_masked_mapped8(owner, rendition, count, points, colors, single);
    // Inside runs and crossing triangles both use the unmasked, depthless path, so the rasterizer
    // and kColorized have to be changed together.
    split_colorized(owner, rendition, count, points, colors, single, draw_dci_colorized_polytriangle_mapped8,
                    kColorized);
}

void draw_2di_gouraud_polytriangle_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                           const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_points(count)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_gouraud_polytriangle_masked_mapped8(owner, rendition, count, points, colors);
    // kColorized is the flat pair: it takes the crossing triangles whose neighboring corner colors
    // are near.
    split_gouraud(owner, rendition, count, points, colors, draw_dci_gouraud_polytriangle_mapped8, kGouraud,
                  kColorized);
}

// --- 2DI entries with depth ---------------------------------------------------------------------------

void draw_2di_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                     const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition)) return QN_Standard_Draw_2DI_Polytriangle(owner, rendition, count, points);
    if (too_few_points(count)) return;
    // Has to come before the depth buffer test: with depth switched off, a window without a depth
    // buffer still gets its strip. The mask test is then made by the entry forwarded to.
    if (depth_switched_off(rendition)) return draw_2di_polytriangle_mapped8(owner, rendition, count, points);
    // With depth on and no buffer for it, nothing is drawn; there is no fallback to drawing
    // without depth.
    if (!has_depth_buffer(renderer)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_polytriangle_masked_mapped8_z(owner, rendition, count, points);
    split_one_color(owner, rendition, count, points, draw_dci_polytriangle_mapped8_z, kOneColorZ);
}

void draw_2di_colorized_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                               const QK_DCI_Point* points, const QK_RGB32* colors, bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Colorized_Polytriangle(owner, rendition, count, points, colors, single);
    if (too_few_points(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polytriangle_mapped8(owner, rendition, count, points, colors, single);
    if (!has_depth_buffer(renderer)) return;
    // Follows the depth tests, so the mask is not set up for a strip that ends there or moves to
    // the depthless entry, which tests the mask itself.
    if (mask_applies(renderer, rendition))
        return draw_2di_colorized_polytriangle_masked_mapped8_z(owner, rendition, count, points, colors, single);
    split_colorized(owner, rendition, count, points, colors, single, draw_dci_colorized_polytriangle_mapped8_z,
                    kColorizedZ);
}

void draw_2di_gouraud_polytriangle_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                             const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer)) return;
    if (face_pattern_unsupported(rendition))
        return QN_Standard_Draw_2DI_Gouraud_Polytriangle(owner, rendition, count, points, colors);
    if (too_few_points(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polytriangle_mapped8(owner, rendition, count, points, colors);
    if (!has_depth_buffer(renderer)) return;
    if (mask_applies(renderer, rendition))
        return draw_2di_gouraud_polytriangle_masked_mapped8_z(owner, rendition, count, points, colors);
    // Both pairs are depth pairs, so a near-flat crossing triangle changes its drawer but keeps
    // its depth test path.
    split_gouraud(owner, rendition, count, points, colors, draw_dci_gouraud_polytriangle_mapped8_z, kGouraudZ,
                  kColorizedZ);
}

// --- through the complex-clip mask -------------------------------------------------------------------
// Reached from the entries above after mask_applies made the clip's mask
// current; the face pattern has been tested there.

void draw_2di_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                          const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    // The pattern is not tested here, so a direct caller has to rule out unsupported patterns and
    // make the mask current first.
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    // Without a mask for this buffer the strip is dropped; it is not drawn unmasked instead.
    if (!has_mask_for_buffer(renderer)) return;
    split_one_color(owner, rendition, count, points, draw_dci_polytriangle_masked_mapped8, kOneColorMasked);
}

void draw_2di_colorized_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors,
                                                    bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    if (!has_mask_for_buffer(renderer)) return;
    // Rasterizer and drawer pair are both masked versions, which keeps inside and crossing
    // triangles under the same clip.
    split_colorized(owner, rendition, count, points, colors, single, draw_dci_colorized_polytriangle_masked_mapped8,
                    kColorizedMasked);
}

void draw_2di_gouraud_polytriangle_masked_mapped8(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    if (!has_mask_for_buffer(renderer)) return;
    // Needs two masked pairs, since a crossing triangle may go to either of them depending on its
    // colors.
    split_gouraud(owner, rendition, count, points, colors, draw_dci_gouraud_polytriangle_masked_mapped8,
                  kGouraudMasked, kColorizedMasked);
}

void draw_2di_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                            const QK_DCI_Point* points) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    // Tested before the depth buffer, as in the unmasked entries. It forwards to the masked entry,
    // so the clip still holds, and that entry tests the mask for itself.
    if (depth_switched_off(rendition)) return draw_2di_polytriangle_masked_mapped8(owner, rendition, count, points);
    if (!has_depth_buffer(renderer) || !has_mask_for_buffer(renderer)) return;
    split_one_color(owner, rendition, count, points, draw_dci_polytriangle_masked_mapped8_z, kOneColorMaskedZ);
}

void draw_2di_colorized_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                      const QK_DCI_Point* points, const QK_RGB32* colors,
                                                      bool single) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_colorized_polytriangle_masked_mapped8(owner, rendition, count, points, colors, single);
    // Both buffers are required by now: lacking either one, the strip is dropped and not drawn
    // with the other alone.
    if (!has_depth_buffer(renderer) || !has_mask_for_buffer(renderer)) return;
    split_colorized(owner, rendition, count, points, colors, single,
                    draw_dci_colorized_polytriangle_masked_mapped8_z, kColorizedMaskedZ);
}

void draw_2di_gouraud_polytriangle_masked_mapped8_z(QK_Owner owner, QK_Rendition_Arg rendition, int count,
                                                    const QK_DCI_Point* points, const QK_RGB32* colors) {
    const Raster_Renderer* renderer = renderer_of(owner);
    if (!has_color_buffer(renderer) || too_few_points(count)) return;
    if (depth_switched_off(rendition))
        return draw_2di_gouraud_polytriangle_masked_mapped8(owner, rendition, count, points, colors);
    if (!has_depth_buffer(renderer) || !has_mask_for_buffer(renderer)) return;
    // Depth and mask have to agree in all three targets: the rasterizer, the shaded pair and the
    // flat pair.
    split_gouraud(owner, rendition, count, points, colors, draw_dci_gouraud_polytriangle_masked_mapped8_z,
                  kGouraudMaskedZ, kColorizedMaskedZ);
}
