// Up to four complex-clip masks, most recently used first, keyed by the
// change id of the contour set each was rasterized from.
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster_renderer.h"

class Mask_Cache : public Counted_Object {
public:
    Mask_Cache();
    // A clone starts empty: masks are never shared between caches, so each is
    // destroyed exactly once.
    Mask_Cache(const Mask_Cache& other);
    ~Mask_Cache() override;
    Counted_Object* clone() const override;

    // Destroy every mask, head to tail.
    void empty();

    Frame_Buffer_Mask* head = nullptr;
    Frame_Buffer_Mask* tail = nullptr;
    int32_t count = 0;
    int32_t capacity = 4;
};

// Whether the rendition's complex clip applies, its mask made current; the
// rest of mask_applies, for a rendition with a complex clip.
bool complex_clip_mask_applies(Mask_Cache* cache, const Raster_Renderer* renderer, const QK_Rendition* rendition);

// Asked once or more by every call: without a cache or a complex clip it is
// answered here, without a call.
inline bool mask_applies(const Raster_Renderer* renderer, const QK_Rendition* rendition) {
    Mask_Cache* cache = renderer->mask_cache.get();
    if (!cache || !(*rendition)->clip->complex_clip) return false;
    return complex_clip_mask_applies(cache, renderer, rendition);
}
bool mask_cache_select(Mask_Cache* cache, const QK_Contour_Set& clip, int32_t width, int32_t height, int32_t origin_x,
                       int32_t origin_y);
Frame_Buffer_Mask* mask_cache_new_mask(const QK_Contour_Set& clip, int32_t width, int32_t height, int32_t origin_x,
                                       int32_t origin_y);
void mask_cache_create(Counted_Handle<Mask_Cache>& handle);

// The current mask: the head of the renderer's cache. Valid only after
// mask_applies answered true.
inline Frame_Buffer_Mask* current_mask(const Raster_Renderer* renderer) { return renderer->mask_cache->head; }
