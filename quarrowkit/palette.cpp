// Palettes, nearest-color matching and the color cube description.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "internal.h"

QK_Color_Cube::QK_Color_Cube(QK_Int_RGB levels, float scale, int32_t base_index) : base(base_index) {
    red_multiplier = levels.g * levels.b;
    green_multiplier = levels.b;
    blue_multiplier = 1;
    // 8.8 level per channel byte, floored so that the highest level is never
    // exceeded after adding a dither threshold below 1.0.
    auto scale_of = [scale](int32_t n) {
        if (n < 2) return int32_t(0);
        return int32_t(std::floor(double(n - 1) * 256.0 * double(scale) / 255.0));
    };
    red_scale = scale_of(levels.r);
    green_scale = scale_of(levels.g);
    blue_scale = scale_of(levels.b);
}

Palette_Record::Palette_Record() = default;

Palette_Record::Palette_Record(const Palette_Record& other) : Counted_Object(other) {
    for (int i = 0; i < 256; ++i) entries[i] = other.entries[i];
    set_cube(other.cube);
}

Palette_Record::~Palette_Record() { delete cube; }

Counted_Object* Palette_Record::clone() const { return new Palette_Record(*this); }

void Palette_Record::set_cube(const QK_Color_Cube* new_cube) {
    if (new_cube == cube) return;
    QK_Color_Cube* copy = new_cube ? new QK_Color_Cube(*new_cube) : nullptr;
    delete cube;
    cube = copy;
}

namespace {

// Merging in the 8-bit buffer asks for the nearest entry of every merged
// pixel, and the merged colors repeat: remembering recent answers keeps a long
// merge from scanning the palette for each pixel. A palette's entries change
// only by copy-on-write, which gives the copy a new change id, so the id keys
// the answers of one palette state.
struct Recent_Match {
    const Palette_Record* palette = nullptr;
    uint32_t change_id = 0;
    uint64_t key = 0;
    int32_t index = 0;
};
constexpr std::size_t kRecentMatches = 4096;
thread_local Recent_Match recent_matches[kRecentMatches];
constexpr int kRecentMatchShift = 64 - 12;
static_assert(kRecentMatches == std::size_t(1) << (64 - kRecentMatchShift));

int32_t scan_for_closest(const Palette_Entry (&entries)[256], QK_RGB32 color, bool use_alpha) {
    int32_t best = 0;
    int64_t best_distance = INT64_MAX;
    for (int32_t i = 0; i < 256; ++i) {
        const QK_RGB32& e = entries[i].color;
        int64_t dr = int64_t(e.r) - color.r, dg = int64_t(e.g) - color.g, db = int64_t(e.b) - color.b;
        int64_t d = dr * dr + dg * dg + db * db;
        if (use_alpha) {
            int64_t da = int64_t(e.a) - color.a;
            d += da * da;
        }
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

int32_t Palette_Record::closest_match(QK_RGB32 color, bool use_alpha) const {
    ++const_cast<Palette_Record*>(this)->closest_match_calls;
    // Alpha takes part in the key only when it takes part in the distance.
    const uint64_t key = uint64_t(color.r) | uint64_t(color.g) << 8 | uint64_t(color.b) << 16 |
                         (use_alpha ? uint64_t(color.a) << 24 | uint64_t(1) << 32 : 0);
    const uint64_t mixed = (key ^ (reinterpret_cast<std::uintptr_t>(this) >> 4)) * 0x9E3779B97F4A7C15ull;
    Recent_Match& slot = recent_matches[mixed >> kRecentMatchShift];
    if (slot.palette == this && slot.change_id == change_id && slot.key == key) return slot.index;
    const int32_t best = scan_for_closest(entries, color, use_alpha);
    slot = {this, change_id, key, best};
    return best;
}
