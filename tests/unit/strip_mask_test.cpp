// Strips drawn through the complex-clip mask. The host's mask clears the bit
// of every pixel whose center lies inside the clip (even-odd), so a clip of
// rectangles x0..x1 clears columns x0 to x1 - 1.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

constexpr QK_RGB32 kRed = rgba(200, 0, 0, 255);

struct Variant {
    const char* name;
    int32_t depth;
    bool blending;
};
const Variant kVariants[] = {{"opaque", 0, false}, {"depth", 16, false}, {"blended", 0, true}};

// Each way into a masked worker: flat, colorized, gouraud (interpolated and
// near-flat), DCI and DC.
std::vector<std::function<void(Strip_Window&, const std::vector<QK_DCI_Point>&)>> every_call() {
    using P = const std::vector<QK_DCI_Point>&;
    return {
        [](Strip_Window& w, P p) { w.flat(int(p.size()), p.data()); },
        [](Strip_Window& w, P p) { w.colorized(p, kRed); },
        [](Strip_Window& w, P p) {
            const std::vector<QK_RGB32> c(p.size(), kRed);
            w.gouraud(int(p.size()), p.data(), c.data());
        },
        [](Strip_Window& w, P p) {
            std::vector<QK_RGB32> c(p.size(), kRed);
            c[0] = rgba(100, 0, 0, 255);
            w.gouraud(int(p.size()), p.data(), c.data());
        },
        [](Strip_Window& w, P p) { w.flat(int(p.size()), to_float(p).data()); },
        [](Strip_Window& w, P p) {
            const std::vector<QK_RGB32> c(p.size(), kRed);
            w.gouraud(int(p.size()), to_float(p).data(), c.data());
        },
    };
}

TEST(StripMask, AllBitsSetDrawNothing) {
    for (const Variant& v : kVariants) {
        const auto calls = every_call();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << v.name << ", call " << i);
            Strip_Window w({.depth_bits = v.depth, .blending = v.blending, .use_mask = true});
            w.clip_to({{100, 110, 100, 110}});
            calls[i](w, {{0, 0, 3}, {7, 0, 3}, {0, 7, 3}, {7, 7, 3}});
            EXPECT_EQ(w.coverage(), Picture(8, "........"));
            if (v.depth) {
                EXPECT_EQ(w.depth_coverage(), Picture(8, "........"));
            }
            EXPECT_TRUE(qk::call_log().empty());
        }
    }
}

TEST(StripMask, AllBitsClearGiveTheUnmaskedPicture) {
    // The triangle of both parts, (1,0), (6,3), (0,6), worked out in the walk
    // tests.
    const Picture expected = {"........", "........", "XX......", "XXXX....", ".XXXXX..", ".XXX....", ".XX.....", "........"};
    for (const Variant& v : kVariants) {
        const auto calls = every_call();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << v.name << ", call " << i);
            Strip_Window w({.depth_bits = v.depth, .blending = v.blending, .use_mask = true});
            w.clip_to({{-100, 100, -100, 100}});
            calls[i](w, {{1, 0, 3}, {6, 3, 3}, {0, 6, 3}});
            EXPECT_EQ(w.coverage(), expected);
            if (v.depth) {
                EXPECT_EQ(w.depth_coverage(), expected);
            }
        }
    }
}

TEST(StripMask, GouraudSpansOfWidthTwoRederiveTheirSteps) {
    // The gouraud triangle of the walk tests: unmasked, the second pixel of
    // its width-2 row is the mean of the edges, 76; through the mask it is
    // 51.5 + 25.5 = 77.
    const QK_DCI_Point points[3] = {{0, 0, 0}, {4, 0, 0}, {2, 4, 0}};
    const QK_RGB32 colors[3] = {rgba(0, 0, 0), rgba(102, 0, 0), rgba(101, 0, 0)};
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Strip_Window w({.depth_bits = v.depth, .blending = v.blending, .use_mask = true});
        w.clip_to({{-100, 100, -100, 100}});
        w.gouraud(3, points, colors);
        EXPECT_RGBA(w.pixel(1, 2), rgba(51, 0, 0, 255));
        EXPECT_RGBA(w.pixel(2, 2), rgba(77, 0, 0, 255));
        EXPECT_RGBA(w.pixel(2, 3), rgba(76, 0, 0, 255));
        EXPECT_RGBA(w.pixel(3, 0), rgba(77, 0, 0, 255));
    }
}

TEST(StripMask, SpansStartingMidByteReadTheRightBits) {
    // Clear columns 3-8 and 10-15 (two rectangles, even-odd: column 9 is a
    // hole). Row 0 of (5,0), (13,0), (5,2) spans columns 5-12, row 1 columns
    // 5-8: the first byte of the mask from bit 5 on, then the second.
    const Picture expected = {"................", "................", ".....XXXX.......", ".....XXXX.XXX..."};
    for (const Variant& v : kVariants) {
        const auto calls = every_call();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << v.name << ", call " << i);
            Strip_Window w({.width = 16, .height = 4, .depth_bits = v.depth, .blending = v.blending, .use_mask = true});
            w.clip_to({{3, 100, -100, 100}, {9, 10, -100, 100}});
            calls[i](w, {{5, 0, 3}, {13, 0, 3}, {5, 2, 3}});
            EXPECT_EQ(w.coverage(), expected);
            if (v.depth) {
                EXPECT_EQ(w.depth_coverage(), expected);
            }
        }
    }
}

TEST(StripMask, TheMaskFollowsTheWindowOrigin) {
    // Device x 12 and up is inside: buffer columns 2 and up under origin 10.
    Strip_Window w({.width = 8, .height = 4, .origin = {10, 20}, .use_mask = true});
    w.clip_to({{12, 100, -100, 100}});
    w.colorized({{10, 20, 0}, {17, 20, 0}, {10, 23, 0}}, kRed);
    EXPECT_EQ(w.coverage(), (Picture{"........", "........", "..XXX...", "..XXXXX."}));
}

TEST(StripMask, MaskedWorkersCalledDirectly) {
    // The front ends call the masked workers themselves after mask_applies.
    Strip_Window w({.width = 16, .height = 4, .depth_bits = 16, .use_mask = true});
    w.clip_to({{3, 100, -100, 100}, {9, 10, -100, 100}});
    ASSERT_TRUE(mask_applies(&w.renderer(), &w.rendition));
    const QK_DCI_Point points[3] = {{5, 0, 3}, {13, 0, 3}, {5, 2, 3}};
    const QK_RGB32 colors[3] = {kRed, kRed, rgba(0, 0, 200)};
    const Picture expected = {"................", "................", ".....XXXX.......", ".....XXXX.XXX..."};
    const std::vector<std::function<void()>> calls = {
        [&] { draw_dci_colorized_polytriangle_masked_rgb32(w.owner(), &w.rendition, 3, points, colors, true); },
        [&] { draw_dci_colorized_polytriangle_masked_rgb32_z(w.owner(), &w.rendition, 3, points, colors, true); },
        [&] { draw_dci_gouraud_polytriangle_masked_rgb32(w.owner(), &w.rendition, 3, points, colors); },
        [&] { draw_dci_gouraud_polytriangle_masked_rgb32_z(w.owner(), &w.rendition, 3, points, colors); },
        [&] { draw_dci_colorized_polytriangle_masked_rgb32_blend(w.owner(), &w.rendition, 3, points, colors, true); },
        [&] { draw_dci_gouraud_polytriangle_masked_rgb32_blend(w.owner(), &w.rendition, 3, points, colors); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        w.fill(kUntouched);
        w.fill_depth(kFarDepth);
        calls[i]();
        EXPECT_EQ(w.coverage(), expected);
    }
}

}  // namespace

namespace {

using namespace strip_test;

TEST(StripMask, MaskedWorkersForwardAsTheirChainsSay) {
    // Half-transparent red over rgba(0, 255, 40, 7) through the mask: the
    // blend (128, 127, 19) keeps the pixel's alpha byte.
    const QK_RGB32 under = rgba(0, 255, 40, 7);
    const QK_RGB32 half_red = rgba(255, 0, 0, 128);
    const QK_DCI_Point points[3] = {{0, 0, 3}, {4, 0, 3}, {0, 4, 3}};
    struct Case {
        const char* name;
        std::function<void(Strip_Window&)> set_up;
        std::function<void(Strip_Window&)> draw;
        QK_RGB32 expected;
    };
    auto colorized = [&](Strip_Window& w) {
        draw_dci_colorized_polytriangle_masked_rgb32(w.owner(), &w.rendition, 3, points, &half_red, true);
    };
    auto colorized_z = [&](Strip_Window& w) {
        draw_dci_colorized_polytriangle_masked_rgb32_z(w.owner(), &w.rendition, 3, points, &half_red, true);
    };
    auto gouraud_z = [&](Strip_Window& w) {
        const QK_RGB32 colors[3] = {half_red, half_red, rgba(0, 0, 255, 128)};
        draw_dci_gouraud_polytriangle_masked_rgb32_z(w.owner(), &w.rendition, 3, points, colors);
    };
    auto depth_off = [](Strip_Window& w) { w.clip().depth_flag = 0; };
    auto merge = [](Strip_Window& w) { w.mode().drawing_mode = QK_DRAWING_MODE_MERGE; };
    const Case cases[] = {
        {"colorized, transparency",
         [](Strip_Window& w) { w.mode().advanced_options = QK_ADVANCED_TRANSPARENCY; }, colorized,
         rgba(128, 127, 19, 7)},
        // Merged: every byte ANDed, the pixel made opaque.
        {"colorized, merge control", merge, colorized, rgba(0, 0, 0, 255)},
        {"colorized, no flags", [](Strip_Window&) {}, colorized, half_red},
        {"colorized depth, depth off", depth_off, colorized_z, half_red},
        {"colorized depth, depth off, merge control",
         [&](Strip_Window& w) {
             depth_off(w);
             merge(w);
         },
         colorized_z, rgba(0, 0, 0, 255)},
        // The alpha bytes never reach an opaque gouraud pixel.
        {"gouraud depth, depth off", depth_off, gouraud_z, rgba(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip_Window w({.depth_bits = 16, .use_mask = true});
        w.clip_to({{-100, 100, -100, 100}});
        ASSERT_TRUE(mask_applies(&w.renderer(), &w.rendition));
        c.set_up(w);
        w.fill(under);
        c.draw(w);
        EXPECT_RGBA(w.pixel(0, 0), c.expected);
        // None of these draws with depth.
        EXPECT_EQ(w.depth(0, 0), kFarDepth);
    }
}

}  // namespace

TEST(StripMask, NearFlatGouraudAsksForTheMaskAgainWhenOneWasRequested) {
    // "Use Mask" is on and the clip is complex, but the first mask cannot be
    // allocated: the gouraud entry finds no mask and walks unmasked. A
    // near-flat triangle goes on through the colorized entry, which asks
    // again, now gets its mask and draws through it: columns 3-8 and 10-15
    // clear, so row 0 (columns 5-12) loses column 9. Handed straight to the
    // unmasked worker it would have drawn column 9 too.
    const Picture masked = {"................", "................", ".....XXXX.......", ".....XXXX.XXX..."};
    const QK_DCI_Point points[3] = {{5, 0, 3}, {13, 0, 3}, {5, 2, 3}};
    const QK_RGB32 colors[3] = {kRed, kRed, kRed};
    for (int32_t depth : {0, 16}) {
        SCOPED_TRACE(depth);
        Strip_Window w({.width = 16, .height = 4, .depth_bits = depth, .use_mask = true});
        w.clip_to({{3, 100, -100, 100}, {9, 10, -100, 100}});
        const int64_t rasterized = qk::mask_rasterizations();
        qk::fail_object_allocations(1);
        w.gouraud(3, points, colors);
        qk::fail_object_allocations(0);
        EXPECT_EQ(qk::mask_rasterizations(), rasterized + 1);
        EXPECT_EQ(w.coverage(), masked);
        EXPECT_RGBA(w.pixel(5, 0), kRed);
        EXPECT_RGBA(w.pixel(12, 0), kRed);
        if (depth) {
            EXPECT_EQ(w.depth_coverage(), masked);
        }
        EXPECT_TRUE(qk::call_log().empty());
    }
}
