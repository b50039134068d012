// The driver as a host application drives it: the module loaded by path, a
// window with a renderer, establish, then action records called through the
// action table.
#include <cstring>

#include "facade.h"
#include "peer_backend.h"

namespace peer {
namespace {

class Driver_Backend final : public Backend {
public:
    bool open(const std::string& module_path, std::string& error) {
        module_ = std::make_unique<qk::Driver_Module>(module_path);
        if (!module_->loaded()) {
            error = "cannot load " + module_path + ": " + module_->error();
            return false;
        }
        window_ = std::make_unique<qk::Host_Window>(module_->entry(), kWidth, kHeight);
        if (!window_->renderer()) {
            error = "the module created no renderer";
            return false;
        }
        // The host allocates the buffers; keeping them lets the benchmark
        // clear and inspect them outside the timed loops.
        window_->set_allocation_hook([this](int32_t width, int32_t height, int32_t format, QK_Shared_Image* target) {
            Shared_Image_Record* image = Shared_Image_Record::create(width, height, format);
            target->assign(image);
            if (format == QK_IMAGE_DEPTH16) depth_.assign(image);
            else color_.assign(image);
        });
        window_->options().set_color_system(1);
        window_->options().set_buffer_depth(16);
        if (window_->establish() != 0) {
            error = "establish failed";
            return false;
        }
        if (!color_ || !depth_ || window_->published_color_buffer() != color_.get()) {
            error = "establish did not take a 32-bit color and a 16-bit depth buffer";
            return false;
        }
        rendition_ = qk::make_rendition({0, kWidth - 1, 0, kHeight - 1});
        return true;
    }

    ~Driver_Backend() override {
        rendition_.release();
        color_.release();
        depth_.release();
        window_.reset();  // before the module that holds its code
        module_.reset();
    }

    std::string describe() const override { return "raster.qdv"; }

    Probe prepare(const Workload& w) override {
        Probe probe;
        fill_color(0);
        fill_depth(w.shape == Shape::Fill ? 0 : 0xFFFF);
        qk::clear_call_log();
        draw(w);
        const bool standard = !qk::call_log().empty();
        qk::clear_call_log();
        if (standard) {
            probe.note = "n/a (standard action)";
            return probe;
        }
        probe.pixels = count_color();
        if (probe.pixels == 0) {
            probe.note = "drew nothing";
            return probe;
        }
        if (w.shape == Shape::Fill) {
            const int64_t cleared = count_depth(0xFFFF);
            if (cleared != int64_t(kWidth) * kHeight) {
                probe.note = "depth clear left " + std::to_string(int64_t(kWidth) * kHeight - cleared) + " values";
                return probe;
            }
        }
        probe.ok = true;
        return probe;
    }

    void begin(const Workload&) override {}

    void draw(const Workload& w) override {
        const QK_Renderer_Data* r = window_->renderer();
        const QK_Rendition* rendition = &rendition_;
        const QK_DCI_Point* p = w.points.data();
        const QK_RGB32* c = w.colors.data();
        switch (w.shape) {
        case Shape::Fill:
            qk_call_action<Rendition_Only_Action>(r, A_FILL_CLIP_RECTANGLE, rendition);
            qk_call_action<Rendition_Only_Action>(r, A_CLEAR_DEPTH, rendition);
            break;
        case Shape::Strips3:
            if (w.shading == Shading::Gouraud) {
                for (int t = 0; t < w.triangles; ++t)
                    qk_call_action<Gouraud_2DI_Action>(r, A_DCI_GOURAUD_POLYTRIANGLE, rendition, 3, p + 3 * t,
                                                       c + 3 * t);
            } else {
                for (int t = 0; t < w.triangles; ++t)
                    qk_call_action<Colorized_2DI_Action>(r, A_DCI_COLORIZED_POLYTRIANGLE, rendition, 3, p + 3 * t,
                                                         c + t, false);
            }
            break;
        case Shape::LongStrip: {
            const int count = int(w.points.size());
            if (w.shading == Shading::Gouraud)
                qk_call_action<Gouraud_2DI_Action>(r, A_DCI_GOURAUD_POLYTRIANGLE, rendition, count, p, c);
            else
                qk_call_action<Colorized_2DI_Action>(r, A_DCI_COLORIZED_POLYTRIANGLE, rendition, count, p, c, false);
            break;
        }
        }
    }

private:
    void fill_color(uint32_t value) {
        for (int32_t row = 0; row < color_->height; ++row) {
            auto* p = reinterpret_cast<uint32_t*>(color_->rows_in_memory_order[row]);
            for (int32_t x = 0; x < color_->width; ++x) p[x] = value;
        }
    }
    void fill_depth(uint16_t value) {
        for (int32_t row = 0; row < depth_->height; ++row) {
            auto* p = reinterpret_cast<uint16_t*>(depth_->rows_in_memory_order[row]);
            for (int32_t x = 0; x < depth_->width; ++x) p[x] = value;
        }
    }
    int64_t count_color() const {
        int64_t n = 0;
        for (int32_t row = 0; row < color_->height; ++row)
            n += count_nonzero(reinterpret_cast<const uint32_t*>(color_->rows_in_memory_order[row]),
                               std::size_t(color_->width));
        return n;
    }
    int64_t count_depth(uint16_t value) const {
        int64_t n = 0;
        for (int32_t row = 0; row < depth_->height; ++row) {
            const auto* p = reinterpret_cast<const uint16_t*>(depth_->rows_in_memory_order[row]);
            for (int32_t x = 0; x < depth_->width; ++x) n += p[x] == value;
        }
        return n;
    }

    std::unique_ptr<qk::Driver_Module> module_;
    std::unique_ptr<qk::Host_Window> window_;
    QK_Shared_Image color_;
    QK_Shared_Image depth_;
    QK_Rendition rendition_;
};

}  // namespace

std::unique_ptr<Backend> make_driver_backend(const std::string& module_path, std::string& error) {
    auto backend = std::make_unique<Driver_Backend>();
    if (!backend->open(module_path, error)) return nullptr;
    return backend;
}

int64_t count_nonzero(const uint32_t* pixels, std::size_t count) {
    int64_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += pixels[i] != 0;
    return n;
}

}  // namespace peer
