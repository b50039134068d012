// Blended and merged strips. Blend values are worked by hand from
// (source x a + pixel x (255 - a)) / 255, truncated: the source
// rgba(255, 0, 0, a) over the pixel rgba(0, 255, 40, 7) at a = 128 gives red
// 32640 / 255 = 128, green 32385 / 255 = 127, blue 5080 / 255 = 19.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

constexpr QK_RGB32 kUnder = rgba(0, 255, 40, 7);
constexpr QK_RGB32 kHalfOpaque = rgba(128, 127, 19, 255);  // the blend at 128, made opaque
constexpr QK_RGB32 kHalfKept = rgba(128, 127, 19, 7);      // the blend at 128, alpha byte kept
constexpr QK_RGB32 kOpaqueRed = rgba(255, 0, 0, 255);
constexpr QK_RGB32 kUnderOpaque = rgba(0, 255, 40, 255);   // alpha 0 blended and made opaque

const std::vector<QK_DCI_Point> kTriangle = {{0, 0, 20}, {4, 0, 20}, {0, 4, 20}};

struct Alpha_Case {
    const char* name;
    Window_Setup setup;
    std::function<void(Strip_Window&, QK_RGB32)> draw;
    QK_RGB32 at_0, at_128, at_255;
    bool depth_at_0;  // a pixel of alpha 0 still takes its depth
};

Window_Setup blending(int32_t depth, bool mask) { return {.depth_bits = depth, .blending = true, .use_mask = mask}; }

TEST(StripBlend, ColorizedAndFlatRulesAtAlpha0_128_255) {
    auto one_color = [](Strip_Window& w, QK_RGB32 c) { w.colorized(kTriangle, c); };
    auto per_triangle = [](Strip_Window& w, QK_RGB32 c) { w.colorized(3, kTriangle.data(), &c, false); };
    auto dc_one_color = [](Strip_Window& w, QK_RGB32 c) { w.colorized(3, to_float(kTriangle).data(), &c, true); };
    auto dci_flat = [](Strip_Window& w, QK_RGB32 c) {
        w.color().color = c;
        w.flat(3, kTriangle.data());
    };
    auto dc_flat = [](Strip_Window& w, QK_RGB32 c) {
        w.color().color = c;
        w.flat(3, to_float(kTriangle).data());
    };
    const Alpha_Case cases[] = {
        // A strip in one transparent color is not drawn at all; one
        // triangle's transparent color keeps the pixel's color bytes and makes
        // it opaque.
        {"one color", blending(0, false), one_color, kUnder, kHalfOpaque, kOpaqueRed, false},
        {"one color, DC", blending(0, false), dc_one_color, kUnder, kHalfOpaque, kOpaqueRed, false},
        {"per triangle", blending(0, false), per_triangle, kUnderOpaque, kHalfOpaque, kOpaqueRed, false},
        {"flat", blending(0, false), dci_flat, kUnder, kHalfOpaque, kOpaqueRed, false},
        {"flat, DC", blending(0, false), dc_flat, kUnder, kHalfOpaque, kOpaqueRed, false},
        // Through the mask alpha 0 leaves the pixel and a partial blend keeps
        // its alpha byte.
        {"masked, one color", blending(0, true), one_color, kUnder, kHalfKept, kOpaqueRed, false},
        {"masked, per triangle", blending(0, true), per_triangle, kUnder, kHalfKept, kOpaqueRed, false},
        {"masked flat", blending(0, true), dci_flat, kUnder, kHalfKept, kOpaqueRed, false},
        // With depth every alpha blends, and the depth is written.
        {"depth, one color", blending(16, false), one_color, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
        {"depth, per triangle", blending(16, false), per_triangle, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
        {"depth, one color, DC", blending(16, false), dc_one_color, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
        {"depth flat", blending(16, false), dci_flat, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
        {"depth flat, DC", blending(16, false), dc_flat, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
        // The depth worker does not look at the mask.
        {"depth, masked", blending(16, true), one_color, kUnderOpaque, kHalfOpaque, kOpaqueRed, true},
    };
    for (const Alpha_Case& c : cases) {
        for (uint8_t alpha : {0, 128, 255}) {
            SCOPED_TRACE(testing::Message() << c.name << ", alpha " << int(alpha));
            Strip_Window w(c.setup);
            if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
            w.fill(kUnder);
            c.draw(w, rgba(255, 0, 0, alpha));
            const QK_RGB32 expected = alpha == 0 ? c.at_0 : alpha == 128 ? c.at_128 : c.at_255;
            EXPECT_RGBA(w.pixel(1, 1), expected);
            EXPECT_RGBA(w.pixel(5, 5), kUnder);
            if (c.setup.depth_bits) {
                EXPECT_EQ(w.depth(1, 1), alpha > 0 || c.depth_at_0 ? 20 : kFarDepth);
            }
        }
    }
}

TEST(StripBlend, TheDepthWorkerFollowsTheWriteFlag) {
    Strip_Window w(blending(16, false));
    w.w.window.call_zbuffer_write(0);
    w.fill(kUnder);
    w.colorized(kTriangle, rgba(255, 0, 0, 128));
    EXPECT_RGBA(w.pixel(1, 1), kHalfOpaque);
    EXPECT_EQ(w.depth(1, 1), kFarDepth);
    // At exactly the stored depth the pixel is drawn.
    w.fill(kUnder);
    w.fill_depth(20);
    w.colorized(kTriangle, rgba(255, 0, 0, 128));
    EXPECT_RGBA(w.pixel(1, 1), kHalfOpaque);
}

// The triangle (0,0), (2,0), (0,2): row 0 is a span of width 2, row 1 one of
// width 1 at the long edge. With alpha 255 at (0,0) and (0,2) and 0 at (2,0)
// the pixels (0,0) and (0,1) have alpha 255 and (1,0) has
// (255.5 + 0.5) / 2 = 128; the other way round (0,0) and (0,1) have alpha 0.
const QK_DCI_Point kSmall[3] = {{0, 0, 20}, {2, 0, 20}, {0, 2, 20}};
const QK_RGB32 kOpaqueCorners[3] = {rgba(255, 0, 0, 255), rgba(255, 0, 0, 0), rgba(255, 0, 0, 255)};
const QK_RGB32 kClearCorners[3] = {rgba(255, 0, 0, 0), rgba(255, 0, 0, 255), rgba(255, 0, 0, 0)};

TEST(StripBlend, GouraudRulesAtAlpha0_128_255) {
    struct Case {
        const char* name;
        Window_Setup setup;
        QK_RGB32 at_128;
    };
    const Case cases[] = {
        {"no depth", blending(0, false), kHalfOpaque},
        {"masked", blending(0, true), kHalfKept},
        {"depth", blending(16, false), kHalfOpaque},
        {"transparency without blending", {}, kHalfOpaque},
        {"transparency without blending, DC", {}, kHalfOpaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int corners = 0; corners < 2; ++corners) {
            Strip_Window w(c.setup);
            if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
            if (!c.setup.blending) w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY;
            w.fill(kUnder);
            const QK_RGB32* colors = corners == 0 ? kOpaqueCorners : kClearCorners;
            if (std::string(c.name).ends_with("DC")) {
                const std::vector<QK_Point> floats = to_float({kSmall[0], kSmall[1], kSmall[2]});
                w.gouraud(3, floats.data(), colors);
            } else {
                w.gouraud(3, kSmall, colors);
            }
            EXPECT_RGBA(w.pixel(1, 0), c.at_128);
            const QK_RGB32 at_edge = corners == 0 ? kOpaqueRed : kUnder;
            EXPECT_RGBA(w.pixel(0, 0), at_edge);
            EXPECT_RGBA(w.pixel(0, 1), at_edge);
            if (c.setup.depth_bits) {
                // A passing pixel takes its depth even where its alpha is 0.
                EXPECT_EQ(w.depth(0, 0), 20);
                EXPECT_EQ(w.depth(0, 1), 20);
            }
        }
    }
}

TEST(StripBlend, NearFlatGouraudTrianglesFollowTheColorizedRules) {
    const QK_RGB32 half[3] = {rgba(255, 0, 0, 128), rgba(254, 1, 0, 130), rgba(255, 2, 3, 127)};
    const QK_RGB32 clear[3] = {rgba(255, 0, 0, 0), rgba(255, 0, 0, 2), rgba(255, 0, 0, 3)};
    struct Case {
        const char* name;
        Window_Setup setup;
        const QK_RGB32* colors;
        QK_RGB32 expected;
        uint16_t depth;
    };
    const Case cases[] = {
        {"alpha 128", blending(0, false), half, kHalfOpaque, 0},
        {"alpha 128, masked", blending(0, true), half, kHalfKept, 0},
        {"alpha 128, depth", blending(16, false), half, kHalfOpaque, 20},
        // The one-color test of the worker without depth: nothing at all.
        {"alpha 0", blending(0, false), clear, kUnder, 0},
        {"alpha 0, depth", blending(16, false), clear, kUnderOpaque, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w(c.setup);
        if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
        w.fill(kUnder);
        w.gouraud(3, kTriangle.data(), c.colors);
        EXPECT_RGBA(w.pixel(1, 1), c.expected);
        if (c.depth) {
            EXPECT_EQ(w.depth(1, 1), c.depth);
        }
    }
}

TEST(StripBlend, PatternBackgroundsAreBlendedOnlyThroughTheMask) {
    // Pattern 0 with the background: every pixel takes rgba(0, 0, 255, 128);
    // blended over kUnder: green 32385 / 255 = 127, blue
    // (32640 + 5080) / 255 = 147.
    const QK_RGB32 background = rgba(0, 0, 255, 128);
    const QK_RGB32 blended_kept = rgba(0, 127, 147, 7);
    const QK_RGB32 gouraud[3] = {rgba(255, 0, 0, 100), rgba(0, 255, 0, 100), rgba(0, 0, 255, 100)};
    const QK_RGB32 one = rgba(255, 0, 0, 100);
    struct Case {
        const char* name;
        Window_Setup setup;
        QK_RGB32 expected;
    };
    const Case cases[] = {
        {"no depth", blending(0, false), background},
        {"masked", blending(0, true), blended_kept},
        {"depth", blending(16, false), background},
    };
    for (const Case& c : cases) {
        for (bool shaded : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (shaded ? ", gouraud" : ", colorized"));
            Strip_Window w(c.setup);
            if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
            w.face().face_pattern = 0;
            w.mode().pattern_flags = QK_PATTERN_FILL_BACKGROUND;
            w.color().pattern_background = background;
            w.fill(kUnder);
            if (shaded) w.gouraud(3, kTriangle.data(), gouraud);
            else w.colorized(kTriangle, one);
            EXPECT_RGBA(w.pixel(1, 1), c.expected);
        }
    }
}

// --- merge control ---------------------------------------------------------------------
// Row 0 of the flat-bottom triangle covers columns 0-3, which hold the merge
// background (white), the color made opaque, another color and the color
// itself.

constexpr QK_RGB32 kMergeColor = rgba(0xAA, 0xCC, 0x0F, 0x80);
constexpr QK_RGB32 kMergeColorOpaque = rgba(0xAA, 0xCC, 0x0F, 0xFF);
constexpr QK_RGB32 kOther = rgba(0x0F, 0xF0, 0xFF, 9);
constexpr QK_RGB32 kAnded = rgba(0x0A, 0xC0, 0x0F, 0xFF);
constexpr QK_RGB32 kWhite = rgba(255, 255, 255, 255);

void prepare_merge_row(Strip_Window& w) {
    w.pixel(0, 0) = kWhite;
    w.pixel(1, 0) = kMergeColorOpaque;
    w.pixel(2, 0) = kOther;
    w.pixel(3, 0) = kMergeColor;
}

TEST(StripMerge, MergeRulesOfTheUnmaskedAndTheMaskedPaths) {
    auto colorized = [](Strip_Window& w) { w.colorized(kTriangle, kMergeColor); };
    auto dc_colorized = [](Strip_Window& w) { w.colorized(3, to_float(kTriangle).data(), &kMergeColor, true); };
    auto dci_flat = [](Strip_Window& w) {
        w.color().color = kMergeColor;
        w.flat(3, kTriangle.data());
    };
    auto dc_flat = [](Strip_Window& w) {
        w.color().color = kMergeColor;
        w.flat(3, to_float(kTriangle).data());
    };
    struct Case {
        const char* name;
        Window_Setup setup;
        bool by_drawing_mode;
        std::function<void(Strip_Window&)> draw;
        QK_RGB32 column_1, column_3;
    };
    // Unmasked, the color is merged opaque: a pixel equal to that stays and
    // the color itself with its own alpha is ANDed. Through the mask the
    // color merges as it is. The DCI flat strip makes its color opaque itself.
    const Case cases[] = {
        {"colorized, drawing mode", {}, true, colorized, kMergeColorOpaque, kMergeColorOpaque},
        {"colorized, forced", {.force_merge = true}, false, colorized, kMergeColorOpaque, kMergeColorOpaque},
        {"DC colorized", {}, true, dc_colorized, kMergeColorOpaque, kMergeColorOpaque},
        {"flat", {}, true, dci_flat, kMergeColorOpaque, kMergeColorOpaque},
        {"DC flat", {.force_merge = true}, false, dc_flat, kMergeColorOpaque, kMergeColorOpaque},
        {"blending, colorized", {.blending = true}, true, colorized, kMergeColorOpaque, kMergeColorOpaque},
        {"blending, flat", {.blending = true, .force_merge = true}, false, dci_flat, kMergeColorOpaque,
         kMergeColorOpaque},
        {"masked colorized", {.use_mask = true}, true, colorized, kMergeColorOpaque, kMergeColor},
        {"masked colorized, forced", {.use_mask = true, .force_merge = true}, false, colorized, kMergeColorOpaque,
         kMergeColor},
        {"masked, blending", {.blending = true, .use_mask = true}, true, colorized, kMergeColorOpaque, kMergeColor},
        {"masked DC flat", {.use_mask = true}, true, dc_flat, kMergeColorOpaque, kMergeColor},
        {"masked flat", {.use_mask = true}, true, dci_flat, kMergeColorOpaque, kMergeColorOpaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w(c.setup);
        if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
        if (c.by_drawing_mode) w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        prepare_merge_row(w);
        c.draw(w);
        EXPECT_RGBA(w.pixel(0, 0), kMergeColorOpaque);
        EXPECT_RGBA(w.pixel(1, 0), c.column_1);
        EXPECT_RGBA(w.pixel(2, 0), kAnded);
        EXPECT_RGBA(w.pixel(3, 0), c.column_3);
    }
}

TEST(StripMerge, EveryTriangleOfAStripIsMergedWhateverItsAlpha) {
    // The square strip: (0,0), (4,0), (0,4) and (4,0), (0,4), (4,4), over the
    // merge background.
    const QK_DCI_Point square[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
    const QK_RGB32 colors[2] = {rgba(1, 2, 3, 0), rgba(4, 5, 6, 128)};
    for (bool mask : {false, true}) {
        SCOPED_TRACE(mask);
        Strip_Window w({.use_mask = mask});
        if (mask) w.clip_to({{-100, 100, -100, 100}});
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.fill(kWhite);
        w.colorized(4, square, colors, false);
        EXPECT_RGBA(w.pixel(0, 0), rgba(1, 2, 3, 255));
        EXPECT_RGBA(w.pixel(3, 3), rgba(4, 5, 6, 255));
    }
}

TEST(StripMerge, WhereMergeControlIsNotApplied) {
    const QK_RGB32 transparent = rgba(0x11, 0x22, 0x33, 0);
    struct Case {
        const char* name;
        Window_Setup setup;
        std::function<void(Strip_Window&)> draw;
        QK_RGB32 expected;  // over kOther
    };
    const Case cases[] = {
        // The DCI flat strip merges even a transparent drawing color; the DC
        // one passes it on unchanged, and a one-color strip of alpha 0 draws
        // nothing.
        {"flat, transparent color", {}, [&](Strip_Window& w) {
             w.color().color = transparent;
             w.flat(3, kTriangle.data());
         },
         rgba(0x01, 0x20, 0x33, 0xFF)},
        {"DC flat, transparent color", {}, [&](Strip_Window& w) {
             w.color().color = transparent;
             w.flat(3, to_float(kTriangle).data());
         },
         kOther},
        {"blending flat, transparent color", {.blending = true}, [&](Strip_Window& w) {
             w.color().color = transparent;
             w.flat(3, kTriangle.data());
         },
         kOther},
        // Depth-buffered strips are not merged...
        {"depth", {.depth_bits = 16}, [](Strip_Window& w) { w.colorized(kTriangle, kMergeColor); }, kMergeColor},
        {"depth flat", {.depth_bits = 16}, [](Strip_Window& w) {
             w.color().color = kMergeColor;
             w.flat(3, kTriangle.data());
         },
         kMergeColor},
        {"depth, masked", {.depth_bits = 16, .use_mask = true},
         [](Strip_Window& w) { w.colorized(kTriangle, kMergeColor); }, kMergeColor},
        // ...unless the primitive switches depth off.
        {"depth off for the primitive", {.depth_bits = 16}, [](Strip_Window& w) {
             w.clip().depth_flag = 0;
             w.colorized(kTriangle, kMergeColor);
         },
         kAnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w(c.setup);
        if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.fill(kOther);
        c.draw(w);
        EXPECT_RGBA(w.pixel(1, 1), c.expected);
    }
}

TEST(StripMerge, NearFlatGouraudTrianglesMergeTheirNeighboursDoNot) {
    // The square strip over rgba(15, 15, 15): its first triangle is near-flat
    // (and merged to black), the second interpolates red from 0xF0 to 0x10
    // with green and blue constant 0xF0.
    const QK_DCI_Point square[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
    const QK_RGB32 grey = rgba(0xF0, 0xF0, 0xF0, 255);
    const QK_RGB32 colors[4] = {grey, grey, grey, rgba(0x10, 0xF0, 0xF0, 255)};
    const QK_RGB32 under = rgba(0x0F, 0x0F, 0x0F, 9);
    struct Case {
        const char* name;
        Window_Setup setup;
        QK_RGB32 near_flat;
    };
    const Case cases[] = {
        {"opaque", {}, rgba(0, 0, 0, 255)},
        {"masked", {.use_mask = true}, rgba(0, 0, 0, 255)},
        {"blending", {.blending = true}, rgba(0, 0, 0, 255)},
        {"blending, masked", {.blending = true, .use_mask = true}, rgba(0, 0, 0, 255)},
        {"depth", {.depth_bits = 16}, grey},
        {"depth, blending", {.depth_bits = 16, .blending = true}, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w(c.setup);
        if (c.setup.use_mask) w.clip_to({{-100, 100, -100, 100}});
        w.mode().drawing_mode = QK_DRAWING_MODE_MERGE;
        w.fill(under);
        w.gouraud(4, square, colors);
        EXPECT_RGBA(w.pixel(0, 0), c.near_flat);
        EXPECT_EQ(w.pixel(3, 3).g, 0xF0);
        EXPECT_EQ(w.pixel(3, 3).b, 0xF0);
        EXPECT_EQ(w.pixel(3, 3).a, 255);
    }
}

}  // namespace
