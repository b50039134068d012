// Every DCI polyline path against a reference model of what it draws: many
// generated polylines, one after another in the same buffers, through the
// records of an established renderer, with no complex clip, with a clip
// whose mask is all clear, and with a striped mask.
//
// The model follows the paths' definitions: the line rule's pixels
// (line_fixture.h), one color word per segment or channels stepped per
// pixel, the cube's dithers, depth stepped per pixel and tested
// less-or-equal; and where the paths differ, the masked walks take the
// threshold column from the walk rather than the byte address and give the
// last point the running depth (and, gouraud, the colors) as the last
// segment left them, where the unmasked walks give it its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_fixture.h"

using namespace line_test;

namespace {

enum class Clip { None, All_Clear, Striped };

struct Path {
    const char* name;
    int32_t color_system;
    int32_t depth_bits;
    int record;
};

const Path kPaths[] = {
    {"32-bit flat", 1, 0, A_DCI_POLYLINE},
    {"32-bit colorized", 1, 0, A_DCI_COLORIZED_POLYLINE},
    {"32-bit gouraud", 1, 0, A_DCI_GOURAUD_POLYLINE},
    {"32-bit flat, depth", 1, 16, A_DCI_POLYLINE},
    {"32-bit colorized, depth", 1, 16, A_DCI_COLORIZED_POLYLINE},
    {"32-bit gouraud, depth", 1, 16, A_DCI_GOURAUD_POLYLINE},
    {"8-bit flat", 0, 0, A_DCI_POLYLINE},
    {"8-bit colorized", 0, 0, A_DCI_COLORIZED_POLYLINE},
    {"8-bit gouraud", 0, 0, A_DCI_GOURAUD_POLYLINE},
    {"8-bit flat, depth", 0, 16, A_DCI_POLYLINE},
    {"8-bit colorized, depth", 0, 16, A_DCI_COLORIZED_POLYLINE},
    {"8-bit gouraud, depth", 0, 16, A_DCI_GOURAUD_POLYLINE},
};

// Device rectangles as contours; with the window's own outline first, the
// even-odd rule makes each a masked stripe. Widths 1 to 7 put masked pixels
// inside short and long runs alike.
QK_Contour_Set clip_for(const Line_Window& lw, Clip clip) {
    const float ox = float(lw.setup.origin.x), oy = float(lw.setup.origin.y);
    const float w = float(lw.setup.width), h = float(lw.setup.height);
    auto rect = [&](float x0, float y0, float x1, float y1) {
        return std::vector<QK_Point>{{ox + x0, oy + y0, 0}, {ox + x1, oy + y0, 0}, {ox + x1, oy + y1, 0},
                                     {ox + x0, oy + y1, 0}};
    };
    std::vector<std::vector<QK_Point>> contours = {rect(-1, -1, w + 1, h + 1)};
    if (clip == Clip::Striped) {
        for (float x : {3.f, 9.f, 17.f, 26.f, 36.f}) contours.push_back(rect(x, -1, x + (x - 1) / 5, h + 1));
        contours.push_back(rect(-1, 13, w + 1, 15));
        contours.push_back(rect(-1, 27, w + 1, 28));
    }
    return qk::make_contour_set(contours);
}

bool near_flat(QK_RGB32 a, QK_RGB32 b) {
    auto near = [](int x, int y) { return x - y >= -3 && x - y <= 3; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

// What one path draws, worked out on copies of the buffers.
class Model {
public:
    Model(const Line_Window& lw, const Path& path, bool masked, QK_RGB32 drawing, uint8_t drawing_index)
        : lw_(lw), rgb32_(path.color_system == 1), depth_(path.depth_bits > 0), record_(path.record),
          drawing_(drawing), drawing_index_(drawing_index),
          // The 8-bit colorized polyline without depth never consults the mask.
          masked_(masked && !(path.color_system != 1 && path.depth_bits == 0 && path.record == A_DCI_COLORIZED_POLYLINE)) {
        for (int32_t y = 0; y < lw.setup.height; ++y)
            for (int32_t x = 0; x < lw.setup.width; ++x) {
                color_.push_back(lw.value(x, y));
                depth_values_.push_back(depth_ ? lw.depth(x, y) : 0);
            }
    }

    // points in buffer columns and rows, with z; colors as the record takes them.
    void polyline(const std::vector<QK_DCI_Point>& p, const std::vector<QK_RGB32>& colors) {
        const bool gouraud = record_ == A_DCI_GOURAUD_POLYLINE;
        const size_t count = p.size();
        int64_t last_v0 = 0, last_zstep = 0;
        int32_t last_n = 0, last_walked = 0;
        for (size_t i = 0; i + 1 < count; ++i) {
            const std::vector<Lit> lit = rule_pixels(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
            const int32_t n = int32_t(lit.size());
            const QK_RGB32 c = segment_color(colors, i);
            const int64_t v0 = int64_t(p[i].z) * 32768 + 0x4000;
            const int64_t zstep = n == 0 ? p[i + 1].z - p[i].z : trunc_div(int64_t(p[i + 1].z - p[i].z) * 32768, n);
            for (const Lit& px : lit)
                put(px.column, px.row, uint16_t((v0 + px.k * zstep) >> 15),
                    pixel_value(gouraud, c, colors, i, n, px.k, px.row, masked_ ? px.phase : phase_of(px)));
            last_v0 = v0;
            last_zstep = zstep;
            last_n = n;
            // The running depth a masked one-color walk carries on.
            const bool per_column = p[i + 1].y == p[i].y || absolute(p[i + 1].x - p[i].x) > absolute(p[i + 1].y - p[i].y);
            last_walked = n == 0 ? 0 : per_column ? n : n - 1;
        }
        const QK_DCI_Point& e = p[count - 1];
        const int32_t phase = masked_ ? e.x : phase_of(Lit{e.x, e.y, 0, 0});
        uint32_t v;
        if (gouraud && !masked_) v = pixel_value(true, colors[count - 1], {colors[count - 1], colors[count - 1]}, 0, 1, 0, e.y, phase);
        else v = pixel_value(gouraud, segment_color(colors, count - 2), colors, count - 2, last_n, last_n, e.y, phase);
        if (!masked_) {
            put_at_own_z(e.x, e.y, e.z, v);
        } else {
            const int32_t steps = gouraud ? last_n : last_walked;
            put(e.x, e.y, uint16_t((last_v0 + steps * last_zstep) >> 15), v);
        }
    }

    void expect_matches() const {
        int mismatches = 0;
        for (int32_t y = 0; y < lw_.setup.height; ++y)
            for (int32_t x = 0; x < lw_.setup.width; ++x) {
                const size_t i = size_t(y * lw_.setup.width + x);
                if (lw_.value(x, y) != color_[i] && mismatches++ < 8)
                    ADD_FAILURE() << "color at " << x << "," << y << ": " << lw_.value(x, y) << " expected "
                                  << color_[i];
                if (depth_ && lw_.depth(x, y) != depth_values_[i] && mismatches++ < 8)
                    ADD_FAILURE() << "depth at " << x << "," << y << ": " << lw_.depth(x, y) << " expected "
                                  << depth_values_[i];
            }
        EXPECT_EQ(mismatches, 0);
    }

private:
    QK_RGB32 segment_color(const std::vector<QK_RGB32>& colors, size_t i) const {
        return record_ == A_DCI_POLYLINE ? drawing_ : colors[i];
    }
    int32_t phase_of(const Lit& px) const { return address_phase(&lw_.pixel8(px.column, px.row)); }

    uint32_t pixel_value(bool gouraud, QK_RGB32 c, const std::vector<QK_RGB32>& colors, size_t i, int32_t n, int32_t k,
                         int32_t row, int32_t phase) const {
        const QK_Color_Cube& cube = lw_.renderer().color_cube;
        if (!gouraud) {
            if (rgb32_) return word(c);
            if (record_ == A_DCI_POLYLINE) return drawing_index_;
            return candidate_index(cube, c, threshold(row, phase));
        }
        const QK_RGB32 a = colors[i], b = colors[i + 1];
        if (!rgb32_) return gouraud_index(cube, a, b, n, k, threshold(row, phase));
        auto channel = [&](int32_t from, int32_t to) {
            const int64_t start = int64_t(from) * 65536 + 0x8000;
            const int64_t step = n == 0 ? 0 : trunc_div(int64_t(to - from) * 65536, n);
            return uint8_t((start + k * step) >> 16);
        };
        return word(QK_RGB32{channel(a.b, b.b), channel(a.g, b.g), channel(a.r, b.r), 255});
    }

    bool skipped(int32_t x, int32_t y) const { return masked_ && lw_.masked(x, y); }

    void put(int32_t x, int32_t y, uint16_t d, uint32_t v) {
        if (skipped(x, y)) return;
        const size_t i = size_t(y * lw_.setup.width + x);
        if (depth_) {
            if (d > depth_values_[i]) return;
            depth_values_[i] = d;
        }
        color_[i] = v;
    }
    void put_at_own_z(int32_t x, int32_t y, int32_t z, uint32_t v) {
        const size_t i = size_t(y * lw_.setup.width + x);
        if (depth_) {
            if (z > int32_t(depth_values_[i])) return;
            depth_values_[i] = uint16_t(z);
        }
        color_[i] = v;
    }

    const Line_Window& lw_;
    bool rgb32_, depth_;
    int record_;
    QK_RGB32 drawing_;
    uint8_t drawing_index_;
    bool masked_;
    std::vector<uint32_t> color_;
    std::vector<uint16_t> depth_values_;
};

TEST(LinePaths, EveryPathDrawsWhatTheModelSays) {
    for (const Path& path : kPaths)
        for (Clip clip : {Clip::None, Clip::All_Clear, Clip::Striped}) {
            SCOPED_TRACE(testing::Message() << path.name << (clip == Clip::None        ? ", no complex clip"
                                                             : clip == Clip::All_Clear ? ", mask all clear"
                                                                                       : ", striped mask"));
            Line_Setup s;
            s.color_system = path.color_system;
            s.depth_bits = path.depth_bits;
            s.use_mask = true;
            s.origin = {-9, 4};
            Line_Window lw(s);
            if (clip != Clip::None) qk::clip_state(lw.rendition).complex_clip = clip_for(lw, clip);
            const QK_RGB32 drawing = rgba(12, 200, 99, 77);
            qk::color_state(lw.rendition).color = drawing;
            qk::color_state(lw.rendition).color_index = 201;
            // The masked depth walks read no depth option; this default-
            // equivalent mode shows it does not matter to the others.
            ASSERT_TRUE(lw.w.window.call_zbuffer_test(2));

            Polyline_Source source(uint32_t(path.record * 131 + path.color_system * 17 + path.depth_bits + int(clip)));
            Model model(lw, path, clip != Clip::None, drawing, 201);
            for (int n = 0; n < 30; ++n) {
                const int32_t count = 2 + source.below(7);
                const auto xy = source.polyline(count, s.width, s.height);
                std::vector<QK_DCI_Point> buffer_points, device_points;
                std::vector<QK_RGB32> colors;
                for (const auto& [x, y] : xy) {
                    const int32_t z = source.below(4000);
                    buffer_points.push_back({x, y, z});
                    device_points.push_back(lw.at(x, y, z));
                }
                for (int32_t i = 0; i < count; ++i) {
                    QK_RGB32 c = rgba(uint8_t(source.next()), uint8_t(source.next()), uint8_t(source.next()),
                                      uint8_t(source.next()));
                    // Near-flat gouraud segments are the subject of tests of
                    // their own.
                    if (i > 0 && near_flat(c, colors.back())) c.r = uint8_t(colors.back().r + 128);
                    colors.push_back(c);
                }
                if (path.record == A_DCI_POLYLINE) lw.polyline(device_points);
                else if (path.record == A_DCI_COLORIZED_POLYLINE) lw.colorized(device_points, colors, false);
                else lw.gouraud(device_points, colors);
                model.polyline(buffer_points, colors);
            }
            EXPECT_TRUE(qk::call_log().empty());
            model.expect_matches();
            EXPECT_TRUE(qk::image_guards_intact());
        }
}

}  // namespace

namespace {

// Outlines, diagonals and corner-to-corner lines of the whole buffer: every
// path stays inside its images (the host's guard bands are intact) and
// draws what the model says.
TEST(LinePaths, LinesAlongTheBufferEdgesStayInside) {
    for (const Path& path : kPaths)
        for (Clip clip : {Clip::None, Clip::Striped}) {
            SCOPED_TRACE(testing::Message() << path.name << (clip == Clip::None ? ", no complex clip" : ", striped mask"));
            Line_Setup s;
            s.color_system = path.color_system;
            s.depth_bits = path.depth_bits;
            s.use_mask = true;
            s.width = 37;  // rows that end short of their pitch and rows that do not
            s.height = 29;
            Line_Window lw(s);
            if (clip != Clip::None) qk::clip_state(lw.rendition).complex_clip = clip_for(lw, clip);
            const QK_RGB32 drawing = rgba(1, 2, 3, 4);
            qk::color_state(lw.rendition).color = drawing;
            qk::color_state(lw.rendition).color_index = 99;
            Model model(lw, path, clip != Clip::None, drawing, 99);
            const int32_t r = s.width - 1, t = s.height - 1;
            const std::vector<std::vector<QK_DCI_Point>> polylines = {
                {{0, 0, 10}, {r, 0, 20}, {r, t, 30}, {0, t, 40}, {0, 0, 50}},
                {{0, 0, 60}, {r, t, 70}},
                {{r, 0, 80}, {0, t, 90}},
                {{0, t, 100}, {r, 0, 110}, {0, 1, 120}, {r, t - 1, 130}, {1, t, 140}, {r - 1, 0, 150}},
                {{r, t, 160}, {0, 0, 170}, {r, 1, 180}, {0, t, 190}, {1, 0, 200}, {r, t, 210}},
            };
            for (const auto& buffer_points : polylines) {
                std::vector<QK_DCI_Point> device_points;
                std::vector<QK_RGB32> colors;
                for (const QK_DCI_Point& p : buffer_points) {
                    device_points.push_back(lw.at(p.x, p.y, p.z));
                    colors.push_back(rgba(uint8_t(p.z), uint8_t(255 - p.z), uint8_t(p.z * 3), 7));
                }
                if (path.record == A_DCI_POLYLINE) lw.polyline(device_points);
                else if (path.record == A_DCI_COLORIZED_POLYLINE) lw.colorized(device_points, colors, false);
                else lw.gouraud(device_points, colors);
                model.polyline(buffer_points, colors);
            }
            model.expect_matches();
            EXPECT_TRUE(qk::image_guards_intact());
        }
}

}  // namespace
