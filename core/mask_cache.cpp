/*
 * Keeps a short list of rasterized clip masks, most recently used first, so that a complex clip
 * met again needs no new rasterizing. complex_clip_mask_applies settles which contour set counts
 * and tries the head; failing that, mask_cache_select searches the list, adds a mask or redoes the
 * tail. A mask is recognized by the contour set's change id together with the window's size and
 * origin. When selection succeeds, the wanted mask is at the head.
 */
#include "mask_cache.h"

namespace {

// A mask serves only the window it was rasterized for: after a resize or a
// move the same contour set needs new bits.
bool mask_fits_window(const Frame_Buffer_Mask* mask, int32_t width, int32_t height, int32_t origin_x,
                      int32_t origin_y) {
    const Shared_Image_Record* image = mask->mask_image.get();
    return image && image->width == width && image->height == height && mask->origin_x == origin_x &&
           mask->origin_y == origin_y;
}

bool mask_matches(const Frame_Buffer_Mask* mask, uint32_t key, int32_t width, int32_t height, int32_t origin_x,
                  int32_t origin_y) {
    return mask->key == key && mask_fits_window(mask, width, height, origin_x, origin_y);
}

// The mask must be in this cache's list. A missing neighbor means it was an end, so head or tail
// moves instead; count is left to the caller.
void unlink_mask(Mask_Cache* cache, Frame_Buffer_Mask* mask) {
    if (mask->previous) mask->previous->next = mask->next;
    else cache->head = mask->next;
    if (mask->next) mask->next->previous = mask->previous;
    else cache->tail = mask->previous;
    mask->next = mask->previous = nullptr;
}

// The mask must not be linked already, since its old links are overwritten. In an empty list it
// becomes the tail too.
void insert_at_head(Mask_Cache* cache, Frame_Buffer_Mask* mask) {
    mask->previous = nullptr;
    mask->next = cache->head;
    if (cache->head) cache->head->previous = mask;
    cache->head = mask;
    if (!cache->tail) cache->tail = mask;
}

}  // namespace

Mask_Cache::Mask_Cache() = default;

// Only the capacity is copied. The masks are owned through raw pointers, so sharing them would
// delete them twice; a clone starts empty and fills with use.
Mask_Cache::Mask_Cache(const Mask_Cache& other) : Counted_Object(other), capacity(other.capacity) {}

Mask_Cache::~Mask_Cache() { empty(); }

Counted_Object* Mask_Cache::clone() const { return new Mask_Cache(*this); }

void Mask_Cache::empty() {
    Frame_Buffer_Mask* mask = head;
    while (mask) {
        // Read before the delete, which ends the life of the link.
        Frame_Buffer_Mask* next = mask->next;
        delete mask;
        mask = next;
    }
    head = tail = nullptr;
    count = 0;
}

void mask_cache_create(Counted_Handle<Mask_Cache>& handle) {
    Mask_Cache* cache = new Mask_Cache();
    // The host's operator new returns null on failure instead of throwing, so this test is needed;
    // the handle then ends up null.
    if (cache) {
        cache->count = 0;
        // After clips A, B, C, D the list reads D C B A; a fifth clip E takes over A's mask,
        // giving E D C B.
        cache->capacity = 4;
        cache->change_id = qk_new_change_id();
    }
    handle.assign(cache);
}

Frame_Buffer_Mask* mask_cache_new_mask(const QK_Contour_Set& clip, int32_t width, int32_t height, int32_t origin_x,
                                       int32_t origin_y) {
    Frame_Buffer_Mask* mask = new Frame_Buffer_Mask();
    if (!mask) return nullptr;
    try {
        mask->establish_configuration(width, height, origin_x, origin_y);
        mask->clear_and_rasterize_mask(clip);
    } catch (...) {
        delete mask;  // the host ran out of memory rasterizing it
        throw;
    }
    return mask;
}

bool mask_cache_select(Mask_Cache* cache, const QK_Contour_Set& clip, int32_t width, int32_t height,
                       int32_t origin_x, int32_t origin_y) {
    const uint32_t key = clip->change_id;
    for (Frame_Buffer_Mask* mask = cache->head; mask; mask = mask->next) {
        if (!mask_matches(mask, key, width, height, origin_x, origin_y)) continue;
        // Relinking changes mask->next, which the loop would follow; returning right afterwards
        // keeps that from mattering.
        if (mask != cache->head) {
            unlink_mask(cache, mask);
            insert_at_head(cache, mask);
        }
        return true;
    }

    Frame_Buffer_Mask* fresh = nullptr;
    if (cache->count < cache->capacity) fresh = mask_cache_new_mask(clip, width, height, origin_x, origin_y);
    if (fresh) {
        insert_at_head(cache, fresh);
        ++cache->count;
    } else {
        // Full, or no memory for another mask: the least recently used one
        // is rasterized anew.
        Frame_Buffer_Mask* reused = cache->tail;
        // The tail is null only for an empty list, as when the very first mask could not be
        // allocated.
        if (!reused) return false;
        reused->establish_configuration(width, height, origin_x, origin_y);
        reused->clear_and_rasterize_mask(clip);
        if (reused != cache->head) {
            unlink_mask(cache, reused);
            insert_at_head(cache, reused);
        }
    }
    // The cursors read the head's bits without checking them.
    return mask_fits_window(cache->head, width, height, origin_x, origin_y);
}

// False means either that there is no complex clip or that no fitting mask could be had; the
// result does not tell which.
bool complex_clip_mask_applies(Mask_Cache* cache, const Raster_Renderer* renderer, const QK_Rendition* rendition) {
    const Rendition_Clip_State* clip_state = (*rendition)->clip.get();
    // This handle keeps the contour set alive while a mask is made from it.
    QK_Contour_Set clip = clip_state->complex_clip;
    if (clip_state->clip_shift_x < 0 || clip_state->clip_shift_y < 0) clip = rendition->shifted_complex_clip();
    if (!clip) return false;
    const int32_t width = renderer->window_width, height = renderer->window_height;
    const int32_t ox = renderer->window_origin_x, oy = renderer->window_origin_y;
    if (cache->head && mask_matches(cache->head, clip->change_id, width, height, ox, oy)) return true;
    return mask_cache_select(cache, clip, width, height, ox, oy);
}
