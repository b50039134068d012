#include "facade.h"
#include <atomic>
// The complex-clip mask: a 1-bit-per-pixel image scan-converted from a
// contour set by the even-odd rule, sampled at pixel centers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "internal.h"

Frame_Buffer_Mask::Frame_Buffer_Mask() = default;
Frame_Buffer_Mask::~Frame_Buffer_Mask() = default;  // the handles release themselves

int Frame_Buffer_Mask::establish_configuration(int32_t width, int32_t height, int32_t new_origin_x,
                                               int32_t new_origin_y) {
    origin_x = new_origin_x;
    origin_y = new_origin_y;
    if (mask_image && mask_image->width == width && mask_image->height == height && mask_image->format == QK_IMAGE_MASK1)
        return 0;
    Shared_Image_Record* image = Shared_Image_Record::create(width, height, QK_IMAGE_MASK1);
    mask_image.assign(image);
    return image ? 0 : 1;
}

namespace {
std::atomic<int64_t> g_mask_rasterizations{0};

// Sets the bits of the pixels outside the clip, by the even-odd rule
// sampled at pixel centers; clears them all without a clip.
void rasterize(Shared_Image_Record* image, const QK_Contour_Set& clip, int32_t origin_x, int32_t origin_y) {
    const int32_t width = image->width;
    const int32_t height = image->height;
    const std::size_t row_bytes = (std::size_t(width) + 7) / 8;
    if (!clip) {
        // No complex clip: nothing lies outside.
        for (int32_t r = 0; r < height; ++r) std::memset(image->rows_by_buffer_row[r], 0x00, row_bytes);
        return;
    }
    for (int32_t r = 0; r < height; ++r) std::memset(image->rows_by_buffer_row[r], 0xFF, row_bytes);

    struct Edge {
        double x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    const QK_Contour_Set_Data& data = *clip;
    for (int32_t c = 0; c < data.contour_count(); ++c) {
        int32_t n = data.point_count(c);
        const QK_Point* p = data.points(c);
        for (int32_t i = 0; i < n; ++i) {
            const QK_Point& a = p[i];
            const QK_Point& b = p[(i + 1) % n];
            if (a.y == b.y) continue;  // horizontal edges cross no sample row
            edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y)});
        }
    }

    std::vector<double> crossings;
    for (int32_t r = 0; r < height; ++r) {
        const double yc = double(r) + double(origin_y) + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            // Half-open in y, so that a vertex on the sample row counts once.
            bool up = e.y0 <= yc && yc < e.y1;
            bool down = e.y1 <= yc && yc < e.y0;
            if (!up && !down) continue;
            double t = (yc - e.y0) / (e.y1 - e.y0);
            crossings.push_back(e.x0 + t * (e.x1 - e.x0));
        }
        std::sort(crossings.begin(), crossings.end());
        uint8_t* row = image->rows_by_buffer_row[r];
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixel c is inside when its center c + origin_x + 0.5 lies in [xa, xb).
            double first = std::ceil(crossings[k] - 0.5 - double(origin_x));
            double last = std::ceil(crossings[k + 1] - 0.5 - double(origin_x)) - 1;
            if (first < 0) first = 0;
            if (last > double(width - 1)) last = double(width - 1);
            if (!(first <= last)) continue;
            for (int32_t col = int32_t(first); col <= int32_t(last); ++col)
                row[col >> 3] = uint8_t(row[col >> 3] & ~(0x80u >> (col & 7)));
        }
    }
}

}  // namespace


int64_t qk::mask_rasterizations() { return g_mask_rasterizations.load(std::memory_order_relaxed); }

int Frame_Buffer_Mask::clear_and_rasterize_mask(const QK_Contour_Set& clip) {
    g_mask_rasterizations.fetch_add(1, std::memory_order_relaxed);
    Shared_Image_Record* image = mask_image.get();
    key = clip ? clip->change_id : 0;
    if (!image) return 1;
    try {
        rasterize(image, clip, origin_x, origin_y);
    } catch (...) {
        // Half-written bits must not pass for this clip's mask.
        key = 0;
        throw;
    }
    return 0;
}
