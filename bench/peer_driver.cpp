// The driver as a host application drives it: the module loaded by path, a
// window with a renderer, establish, then action records called through the
// action table.
#include <algorithm>
#include <cstring>
#include <map>

#include "facade.h"
#include "material.h"
#include "peer_backend.h"

namespace peer {
namespace {

// One window whose renderer draws into one kind of color buffer.
struct Target {
    // The images are the very buffers the driver draws into: the allocation hook in open_target
    // stores them here while the window is established.
    std::unique_ptr<qk::Host_Window> window;
    QK_Shared_Image color;
    QK_Shared_Image depth;
    int bytes_per_pixel = 4;
};

// What a workload draws with: its rendition (clip, material).
struct Setup {
    // Built once in prepare and looked up by workload key in draw, so the timed loop builds no
    // state.
    QK_Rendition rendition;
    Counted_Handle<Material_Record> material;
};

// Calls f(first point, point count, first color) for each action call of a
// workload, in drawing order.
template <class F>
void for_each_call(const Workload& w, F&& f) {
    // Decides how far the color index moves: flat shading has one color a primitive, other
    // shadings one a point.
    const bool flat = w.shading == Shading::Flat;
    if (w.shape == Shape::Strips3) {
        // Separate triangles: triangle 2 takes points 6 to 8, with color 2 when flat and colors
        // from 6 on otherwise.
        for (int t = 0; t < w.primitives; ++t) f(std::size_t(3) * t, 3, flat ? std::size_t(t) : std::size_t(3) * t);
        return;
    }
    // A flat strip carries a color a triangle, a flat polyline one a segment.
    const int per_call = w.shape == Shape::Polylines ? 1 : 2;
    std::size_t point = 0, color = 0;
    for (const int n : w.runs) {
        f(point, n, color);
        // Each call continues where the one before ended. A flat run of 5 points uses 3 colors as
        // a strip and 4 as a polyline, while the points move on by 5 in both cases.
        point += std::size_t(n);
        color += flat ? std::size_t(n - per_call) : std::size_t(n);
    }
}

// The same for each triangle of every strip, or each segment of every
// polyline, as a call of its own.
template <class F>
void for_each_primitive(const Workload& w, F&& f) {
    // Primitive k of a call starts at its point k, and at its color k
    // whether the colors go a point, a triangle or a segment.
    const int points = w.shape == Shape::Polylines ? 2 : 3;
    // A strip of 5 points becomes three calls, starting at points 0, 1 and 2. A run shorter than
    // one primitive gives none.
    for_each_call(w, [&](std::size_t first, int count, std::size_t color) {
        for (int k = 0; k + points <= count; ++k) f(first + std::size_t(k), points, color + std::size_t(k));
    });
}

class Driver_Backend final : public Backend {
public:
    // Opens only the 32-bit window; the 8-bit one waits for a workload that needs it. On false,
    // error says why and the backend is not to be used.
    bool open(const std::string& module_path, std::string& error) {
        module_ = std::make_unique<qk::Driver_Module>(module_path);
        if (!module_->loaded()) {
            error = "cannot load " + module_path + ": " + module_->error();
            return false;
        }
        return open_target(rgb32_, 1, error);
    }

    ~Driver_Backend() override {
        // Teardown runs from user to used: renditions and materials, then the buffers, then each
        // window, and the module last.
        setups_.clear();
        for (Target* t : {&rgb32_, &mapped8_}) {
            t->color.release();
            t->depth.release();
            t->window.reset();  // before the module that holds its code
        }
        module_.reset();
    }

    std::string describe() const override { return "raster.qdv"; }

    Probe prepare(const Workload& w) override {
        Probe probe;
        Target& target = target_of(w);
        // True for the first workload that draws into the 8-bit buffer. If its window cannot be
        // set up, the reason becomes the workload's note and the run goes on.
        if (!target.window) {
            std::string error;
            if (!open_target(target, 0, error)) {
                probe.note = error;
                return probe;
            }
        }
        // Creates the entry draw will look up, so prepare must come before the first draw of a
        // workload.
        Setup& setup = setups_[w.key];
        setup.rendition = qk::make_rendition(w.clip);
        if (w.shading == Shading::Textured) {
            const QK_Shared_Image texels = qk_make_texel_image(w.texture.width, w.texture.height, w.texture.texels.data());
            setup.material = qk_make_textured_material(texels, 2, 2, true);
            qk::color_state(setup.rendition).material.assign(setup.material.get());
        }
        // One array serves all textured workloads and only grows, to the largest point count. It
        // has to be long enough before draw, which passes its address on; growing may move it, but
        // with_call reads the address afresh for each picture.
        if (zero_floats_.size() < w.points.size()) zero_floats_.assign(w.points.size(), 0.0f);

        fill(target.color, 0);
        // Each workload starts from the depth that makes its effect visible. A fill clears depth
        // to 0xFFFF, so it starts from 0; the others start from 0xFFFF, the farthest value, which
        // any depth passes under less-or-equal.
        fill(target.depth, w.shape == Shape::Fill ? 0 : 0xFFFF);
        // Emptied first, so that whatever the log holds afterwards was called by this one picture.
        qk::clear_call_log();
        draw(w);
        // An entry in the log means a standard action took part in the drawing. Its time would not
        // be the driver's own, so the workload is turned down.
        const bool standard = !qk::call_log().empty();
        qk::clear_call_log();
        if (standard) {
            probe.note = "n/a (standard action)";
            return probe;
        }
        // Must be read before count_covered, which clears the buffers again. The box is inclusive,
        // hence the -1.
        probe.pixels = count_nonzero_in(target.color, {0, kWidth - 1, 0, kHeight - 1});
        if (probe.pixels == 0) {
            probe.note = "drew nothing";
            return probe;
        }
        if (w.shape == Shape::Fill) {
            // A nonzero color shows only that the fill worked. The depth clear is checked on its
            // own, over the whole buffer, and the note tells how many values it missed.
            const int64_t cleared = count_depth(target.depth, 0xFFFF);
            if (cleared != int64_t(kWidth) * kHeight) {
                probe.note = "depth clear left " + std::to_string(int64_t(kWidth) * kHeight - cleared) + " values";
                return probe;
            }
            // Both ends of the clip rectangle are inside it: 0 to 99 is 100 pixels.
            probe.covered = int64_t(w.clip.xmax - w.clip.xmin + 1) * (w.clip.ymax - w.clip.ymin + 1);
        } else {
            probe.covered = count_covered(w, target, setup);
        }
        probe.ok = true;
        return probe;
    }

    // Nothing to make current, because each action call receives its rendition as an argument.
    void begin(const Workload&) override {}

    void draw(const Workload& w) override {
        const Target& target = target_of(w);
        const QK_Renderer_Data* r = target.window->renderer();
        // at throws for a workload that was not prepared, where operator[] would quietly draw with
        // an empty setup.
        const QK_Rendition* rendition = &setups_.at(w.key).rendition;
        // A fill is two calls, one for color and one for depth, and uses none of the points or
        // colors.
        if (w.shape == Shape::Fill) {
            qk_call_action<Rendition_Only_Action>(r, A_FILL_CLIP_RECTANGLE, rendition);
            qk_call_action<Rendition_Only_Action>(r, A_CLEAR_DEPTH, rendition);
            return;
        }
        // with_call picks the action and for_each_call supplies the ranges, so a picture is a
        // plain loop of action calls.
        with_call(w, r, rendition, [&](auto&& call) { for_each_call(w, call); });
    }

    uint64_t picture_hash(const Workload& w) const override {
        const Target& target = target_of(w);
        uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
        // Hashes only the bytes of real pixels in each row, so padding at a row's end cannot make
        // equal pictures differ. Depth continues from the color's hash, which makes one value for
        // both.
        auto add = [&h](const QK_Shared_Image& image, std::size_t row_bytes) {
            for (int32_t row = 0; row < image->height; ++row) {
                const uint8_t* p = image->rows_in_memory_order[row];
                for (std::size_t i = 0; i < row_bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
            }
        };
        add(target.color, std::size_t(target.color->width) * target.bytes_per_pixel);
        add(target.depth, std::size_t(target.depth->width) * 2);
        return h;
    }

private:
    Target& target_of(const Workload& w) { return w.buffer == Buffer::Mapped8 ? mapped8_ : rgb32_; }
    const Target& target_of(const Workload& w) const { return w.buffer == Buffer::Mapped8 ? mapped8_ : rgb32_; }

    // Hands body the one call of the workload's record, chosen once, so that
    // the loop over the calls holds no choice of its own.
    template <class Body>
    void with_call(const Workload& w, const QK_Renderer_Data* r, const QK_Rendition* rendition, Body&& body) const {
        // The closures below copy these plain pointers, so the workload and zero_floats_ must not
        // change while body runs.
        const QK_DCI_Point* p = w.points.data();
        const QK_RGB32* c = w.colors.data();
        // Picks between the 2DI and the DCI record of the same action; the arguments are the same
        // for both.
        const bool clipped = w.entry == Entry::Clipped_2DI;
        if (w.shape == Shape::Polylines) {
            if (w.shading == Shading::Gouraud) {
                const int record = clipped ? A_2DI_GOURAUD_POLYLINE : A_DCI_GOURAUD_POLYLINE;
                // Each branch hands over a closure of its own type, and body is compiled once for
                // each. The indexes are offsets into the workload's arrays, so the same closure
                // serves whole runs and single primitives.
                body([=](std::size_t first, int n, std::size_t color) {
                    qk_call_action<Gouraud_Polyline_Action>(r, record, rendition, n, p + first, c + color);
                });
            } else {
                const int record = clipped ? A_2DI_COLORIZED_POLYLINE : A_DCI_COLORIZED_POLYLINE;
                body([=](std::size_t first, int n, std::size_t color) {
                    qk_call_action<Colorized_Polyline_Action>(r, record, rendition, n, p + first, c + color, false);
                });
            }
            return;
        }
        switch (w.shading) {
        case Shading::Gouraud: {
            const int record = clipped ? A_2DI_GOURAUD_POLYTRIANGLE : A_DCI_GOURAUD_POLYTRIANGLE;
            body([=](std::size_t first, int n, std::size_t color) {
                qk_call_action<Gouraud_2DI_Action>(r, record, rendition, n, p + first, c + color);
            });
            break;
        }
        case Shading::Textured: {
            const int record = clipped ? A_2DI_TEXTURED_POLYTRIANGLE : A_DCI_TEXTURED_POLYTRIANGLE;
            const QK_Parameter* q = w.params.data();
            const float* floats = zero_floats_.data();
            // Params are indexed by point, like the positions. Colors go by point here too, since
            // only flat shading has one a primitive.
            body([=](std::size_t first, int n, std::size_t color) {
                qk_call_action<Textured_2DI_Action>(r, record, rendition, n, p + first, c + color, q + first, 1,
                                                    floats, nullptr);
            });
            break;
        }
        default: {
            const int record = clipped ? A_2DI_COLORIZED_POLYTRIANGLE : A_DCI_COLORIZED_POLYTRIANGLE;
            body([=](std::size_t first, int n, std::size_t color) {
                qk_call_action<Colorized_2DI_Action>(r, record, rendition, n, p + first, c + color, false);
            });
            break;
        }
        }
    }

    // The pixels each triangle or segment covers when drawn alone into
    // cleared buffers, overlaps counted every time: what the timed picture
    // rasterizes, whatever the depth test then keeps.
    int64_t count_covered(const Workload& w, Target& target, const Setup& setup) {
        const QK_Renderer_Data* r = target.window->renderer();
        const QK_Rendition* rendition = &setup.rendition;
        // The clip rectangle cut to the picture, so that the row and column indexes below stay
        // inside the buffers.
        const QK_Int_Rectangle limit = {std::max(w.clip.xmin, 0), std::min(w.clip.xmax, kWidth - 1),
                                        std::max(w.clip.ymin, 0), std::min(w.clip.ymax, kHeight - 1)};
        int64_t covered = 0;
        fill(target.color, 0);
        fill(target.depth, 0xFFFF);
        with_call(w, r, rendition, [&](auto&& call) {
            for_each_primitive(w, [&](std::size_t first, int n, std::size_t color) {
                // Starts inside out, so the first point sets all four sides.
                QK_Int_Rectangle box = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
                for (int k = 0; k < n; ++k) {
                    const QK_DCI_Point& q = w.points[first + std::size_t(k)];
                    box = {std::min(box.xmin, q.x), std::max(box.xmax, q.x), std::min(box.ymin, q.y),
                           std::max(box.ymax, q.y)};
                }
                box = {std::max(box.xmin, limit.xmin), std::min(box.xmax, limit.xmax), std::max(box.ymin, limit.ymin),
                       std::min(box.ymax, limit.ymax)};
                // Nothing of the box is left within the clip, so the primitive is neither drawn
                // nor counted.
                if (box.xmin > box.xmax || box.ymin > box.ymax) return;
                call(first, n, color);
                // Counting and wiping touch only the box, so the cost follows the primitive's size
                // and not the picture's.
                covered += count_nonzero_in(target.color, box);
                // Back to the background for the next one.
                for (int32_t y = box.ymin; y <= box.ymax; ++y) {
                    // Rows are picked by device y here, as count_nonzero_in does, and not by their
                    // place in memory; otherwise the wipe could miss the rows just counted.
                    std::memset(target.color->rows_by_buffer_row[y] + std::size_t(box.xmin) * target.bytes_per_pixel,
                                0, std::size_t(box.xmax - box.xmin + 1) * target.bytes_per_pixel);
                    // Two bytes of 0xFF make the depth value 0xFFFF. Without this a later
                    // primitive could fail the depth test against an earlier one and be counted
                    // short.
                    std::memset(target.depth->rows_by_buffer_row[y] + std::size_t(box.xmin) * 2, 0xFF,
                                std::size_t(box.xmax - box.xmin + 1) * 2);
                }
            });
        });
        return covered;
    }

    // Color system 1 asks for a 32-bit buffer, anything else for the 8-bit one. Window, hook and
    // options must be in place before establish, which is when the buffers get allocated.
    bool open_target(Target& target, QK_Color_System color_system, std::string& error) {
        target.window = std::make_unique<qk::Host_Window>(module_->entry(), kWidth, kHeight);
        if (!target.window->renderer()) {
            error = "the module created no renderer";
            return false;
        }
        // The host allocates the buffers; keeping them lets the benchmark
        // clear and inspect them outside the timed loops.
        target.window->set_allocation_hook(
            [&target](int32_t width, int32_t height, int32_t format, QK_Shared_Image* image_out) {
                // The image is given to the host and also kept in the target. The hook refers to
                // the target, which is a member of the backend and so outlives the window that
                // calls it.
                Shared_Image_Record* image = Shared_Image_Record::create(width, height, format);
                image_out->assign(image);
                if (format == QK_IMAGE_DEPTH16) target.depth.assign(image);
                else target.color.assign(image);
            });
        target.window->options().set_color_system(color_system);
        target.window->options().set_buffer_depth(16);
        if (target.window->establish() != 0) {
            error = "establish failed";
            return false;
        }
        const int32_t format = color_system == 1 ? QK_IMAGE_RGB32 : QK_IMAGE_MAPPED8;
        // Checks that the published color buffer is the one the hook made and of the format asked
        // for. Otherwise the fills and counts would work on memory the driver does not draw into.
        if (!target.color || !target.depth || target.window->published_color_buffer() != target.color.get() ||
            target.color->format != format) {
            error = std::string("establish did not take a ") + (color_system == 1 ? "32-bit" : "8-bit") +
                    " color and a 16-bit depth buffer";
            return false;
        }
        target.bytes_per_pixel = color_system == 1 ? 4 : 1;
        return true;
    }

    // The value is cut to the pixel size: 16 bits for depth, the low byte for 8-bit color. Row
    // padding is left as it is.
    static void fill(const QK_Shared_Image& image, uint32_t value) {
        for (int32_t row = 0; row < image->height; ++row) {
            uint8_t* p = image->rows_in_memory_order[row];
            switch (image->format) {
            case QK_IMAGE_RGB32:
                for (int32_t x = 0; x < image->width; ++x) reinterpret_cast<uint32_t*>(p)[x] = value;
                break;
            case QK_IMAGE_DEPTH16:
                for (int32_t x = 0; x < image->width; ++x) reinterpret_cast<uint16_t*>(p)[x] = uint16_t(value);
                break;
            default:
                std::memset(p, int(value & 0xFF), std::size_t(image->width));
                break;
            }
        }
    }
    // Pixels of the color image inside box (device coordinates) that are not zero.
    static int64_t count_nonzero_in(const QK_Shared_Image& image, const QK_Int_Rectangle& box) {
        // Relies on a background of 0, so a pixel drawn with the value 0 is not counted.
        int64_t n = 0;
        const std::size_t width = std::size_t(box.xmax - box.xmin + 1);
        for (int32_t y = box.ymin; y <= box.ymax; ++y) {
            const uint8_t* row = image->rows_by_buffer_row[y];
            if (image->format == QK_IMAGE_RGB32) {
                // The offset is in pixels, because the row pointer is cast to 32-bit values before
                // xmin is added.
                n += count_nonzero(reinterpret_cast<const uint32_t*>(row) + box.xmin, width);
            } else {
                for (std::size_t x = 0; x < width; ++x) n += row[std::size_t(box.xmin) + x] != 0;
            }
        }
        return n;
    }
    static int64_t count_depth(const QK_Shared_Image& depth, uint16_t value) {
        int64_t n = 0;
        for (int32_t row = 0; row < depth->height; ++row) {
            const auto* p = reinterpret_cast<const uint16_t*>(depth->rows_in_memory_order[row]);
            for (int32_t x = 0; x < depth->width; ++x) n += p[x] == value;
        }
        return n;
    }

    // Declared first, so it would also be destroyed last among the members, after the windows that
    // depend on it.
    std::unique_ptr<qk::Driver_Module> module_;
    Target rgb32_;
    Target mapped8_;
    std::map<std::string, Setup> setups_;
    std::vector<float> zero_floats_;  // the per-point floats, which only the host's actions read
};

}  // namespace

// Returns null with error filled when the module or its first window cannot be set up.
std::unique_ptr<Backend> make_driver_backend(const std::string& module_path, std::string& error) {
    auto backend = std::make_unique<Driver_Backend>();
    if (!backend->open(module_path, error)) return nullptr;
    return backend;
}

int64_t count_nonzero(const uint32_t* pixels, std::size_t count) {
    int64_t n = 0;
    // Adds the comparison's 0 or 1, so the loop has no branch on pixel values.
    for (std::size_t i = 0; i < count; ++i) n += pixels[i] != 0;
    return n;
}

}  // namespace peer
