// Running out of memory: the renderer's creation, establish, the scratch
// arrays of the actions above their inline size (from the runtime's
// operator new, or the host's QN_AllocateMemory), the rendition copies of
// the double-precision actions and the complex-clip masks.
//
// The host counts its own allocations; the runtime's operator new is
// counted only where the program replaces it (Linux), inside a step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation/out_of_memory.h"
#include "support/driver_fixture.h"
#include "triangles/strip_edges.h"

namespace {

using alloc_test::allocations_of;
using alloc_test::kRuntimeCounted;
using alloc_test::Out_Of_Memory;
using alloc_test::runs_out_failing_from;

constexpr QK_RGB32 kRed = {0, 0, 255, 255};

struct Buffers {
    std::vector<uint8_t> color, depth;
    bool operator==(const Buffers&) const = default;
};

Buffers buffers_of(const Raster_Renderer& r) {
    Buffers b;
    if (const Shared_Image_Record* c = r.Color_Buffer.get()) b.color.assign(c->block, c->block + c->block_bytes);
    if (const Shared_Image_Record* d = r.Depth_Buffer.get()) b.depth.assign(d->block, d->block + d->block_bytes);
    return b;
}

int red_pixels(const Driver_Window& w) {
    int n = 0;
    const Shared_Image_Record* c = w.renderer().Color_Buffer.get();
    for (int row = 0; row < c->height; ++row)
        for (int column = 0; column < c->width; ++column)
            if (pixel32(w, column, row).r == 255) ++n;
    return n;
}

// A zig-zag strip of count points inside a 16 x 12 window at depth 0 (which
// passes the test against a cleared depth image): every triangle has rows.
std::vector<QK_DCI_Point> zig_zag(int count) {
    std::vector<QK_DCI_Point> p;
    for (int i = 0; i < count; ++i) p.push_back({1 + i % 14, i % 2 == 0 ? 1 : 10, 0});
    return p;
}
std::vector<QK_Point> zig_zag_float(int count) {
    std::vector<QK_Point> p;
    for (const QK_DCI_Point& q : zig_zag(count)) p.push_back({float(q.x), float(q.y), float(q.z)});
    return p;
}

TEST(AllocationFailure, EveryAllocationOfTheCreationFailingGivesNoRendererAndLeavesNothing) {
    const QK_Renderer_Data* creation = nullptr;
    // Counted from the second creation on: the host's first one also sets up
    // its process-wide bookkeeping.
    delete QN_Renderer(&creation);
    const int64_t live = qk::live_counted_objects();
    int64_t objects = 0;  // the counted objects a renderer holds
    const int64_t made = alloc_test::fail_each_allocation_in_turn([&](Out_Of_Memory& memory) {
        SCOPED_TRACE(memory.fail_from());
        QK_Renderer_Data* renderer = nullptr;
        bool returned = false;  // QN_Renderer let no exception out
        memory.step([&] {
            renderer = QN_Renderer(&creation);
            returned = true;
        });
        memory.stop();
        EXPECT_TRUE(returned);
        if (memory.fail_from() == 0) {
            EXPECT_NE(renderer, nullptr);
            objects = qk::live_counted_objects() - live;
        } else {
            EXPECT_EQ(renderer, nullptr);
        }
        delete renderer;
        EXPECT_EQ(qk::live_counted_objects(), live);
        return true;
    });
    // Every object the renderer holds was one of the allocations failed in turn.
    EXPECT_GT(objects, 0);
    EXPECT_GE(made, objects);
}

TEST(AllocationFailure, TheHostGivesBackWhatItMadeAtEveryFailure) {
    if (!kRuntimeCounted) GTEST_SKIP() << "the runtime's operator new is counted on Linux only";
    // Each helper, failing from each of its allocations in turn, either
    // finishes or throws std::bad_alloc, and leaves no counted object.
    const std::vector<QK_Point> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const QK_Contour_Set clip = qk::make_contour_set({square});
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a window with its renderer", [] { qk::Host_Window w(&QN_Renderer, 8, 8); }},
        {"a cube palette", [] { qk::make_cube_palette({6, 6, 6}, 16); }},
        {"a contour set", [&] { qk::make_contour_set({square, square}); }},
        {"a polygon's contour set", [&] { QK_Contour_Set(int32_t(square.size()), square.data(), true); }},
        {"a driver option's value",
         [] {
             static qk::Host_Window w(&QN_Renderer, 8, 8);
             w.set_option("Use Mask", true);
         }},
        {"a shifted complex clip",
         [&] {
             QK_Rendition r = qk::make_rendition({0, 7, 0, 7});
             if (!r) return;
             Rendition_Clip_State& c = qk::clip_state(r);
             c.complex_clip = clip;
             c.clip_shift_x = -2;
             r.shifted_complex_clip();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();  // once first: the host's registries are made on first use
        const int64_t live = qk::live_counted_objects();
        const int64_t made = alloc_test::fail_each_allocation_in_turn([&](Out_Of_Memory& memory) {
            SCOPED_TRACE(memory.fail_from());
            memory.step(c.run);
            memory.stop();
            EXPECT_EQ(qk::live_counted_objects(), live);
            return true;
        });
        EXPECT_GT(made, 0);
    }
}

#if defined(QDV_COUNTED_NEW)
[[noreturn]] void destroy_a_contour_set_out_of_memory() {
    const QK_Point triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    auto* set = new QK_Contour_Set(3, triangle, false);
    {
        Out_Of_Memory memory(1);
        memory.step([&] { delete set; });
    }
    std::exit(0);
}

// The death-test style for one test, and the one before it again after.
class Death_Test_Style {
public:
    explicit Death_Test_Style(const char* style) : saved_(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, style);
    }
    ~Death_Test_Style() { GTEST_FLAG_SET(death_test_style, saved_); }
    Death_Test_Style(const Death_Test_Style&) = delete;
    Death_Test_Style& operator=(const Death_Test_Style&) = delete;

private:
    std::string saved_;
};

TEST(AllocationFailureDeathTest, AFirstContourSetDestroyedOutOfMemoryDoesNotThrow) {
    // In a fresh process, where no contour set has been destroyed before:
    // its destructor is the first to reach the host's registry of shifted
    // clips, and must do so without an allocation.
    const Death_Test_Style fresh_process("threadsafe");
    EXPECT_EXIT(destroy_a_contour_set_out_of_memory(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(AllocationFailure, ScratchAboveTheInlineSizePropagatesBadAllocHavingDrawnNothing) {
    if (!kRuntimeCounted) GTEST_SKIP() << "the runtime's operator new is counted on Linux only";
    const std::vector<QK_Point> floats = zig_zag_float(65);
    const std::vector<QK_DCI_Point> integers = zig_zag(65);
    struct Case {
        const char* name;
        std::function<void(Driver_Window&, const QK_Rendition*, int)> call;
        int inline_count;  // the most points that take no heap
    };
    const Case cases[] = {
        {"DC strip: its point buffer",
         [&](Driver_Window& w, const QK_Rendition* r, int n) {
             qk_call_action<Polytriangle_2D_Action>(w.window.renderer(), A_DC_POLYTRIANGLE, r, n, floats.data());
         },
         64},
        {"2D strip: its point buffer, then its 2DI entry's outcodes",
         [&](Driver_Window& w, const QK_Rendition* r, int n) {
             qk_call_action<Polytriangle_2D_Action>(w.window.renderer(), A_2D_POLYTRIANGLE, r, n, floats.data());
         },
         64},
        {"2DI polyline: its outcodes and two terminators",
         [&](Driver_Window& w, const QK_Rendition* r, int n) {
             qk_call_action<Polyline_Action>(w.window.renderer(), A_2DI_POLYLINE, r, n, integers.data());
         },
         64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(16, 12);
        w.establish(1, 16);
        QK_Rendition rendition = qk::make_rendition({0, 15, 0, 11});
        qk::color_state(rendition).color = kRed;
        qk::clear_call_log();
        EXPECT_EQ(allocations_of([&] { c.call(w, &rendition, c.inline_count); }), 0);
        EXPECT_GT(red_pixels(w), 0);
        // Whichever of its allocations one point more makes fails, none is drawn.
        const int64_t above = allocations_of([&] { c.call(w, &rendition, c.inline_count + 1); });
        EXPECT_GT(above, 0);
        for (int64_t n = 1; n <= above; ++n) {
            SCOPED_TRACE(n);
            Driver_Window fresh(16, 12);
            fresh.establish(1, 16);
            const Buffers before = buffers_of(fresh.renderer());
            const int64_t live = qk::live_counted_objects();
            EXPECT_TRUE(runs_out_failing_from(n, [&] { c.call(fresh, &rendition, c.inline_count + 1); }));
            EXPECT_TRUE(buffers_of(fresh.renderer()) == before);
            EXPECT_TRUE(qk::call_log().empty());
            EXPECT_EQ(qk::live_counted_objects(), live);
        }
    }
}

TEST(AllocationFailure, DoublePrecisionActionsReleaseTheirCopyAndRestoreTheOriginAtEveryFailure) {
    // A window at (5, 3). The polyline has 70 points, the 36th far beyond
    // the box around the origin, so that it is split: its converted points
    // (70 > 64) and outcodes (71 > 65) from the runtime, the copy of the
    // rendition (its record and its clip state) for the hard clip, then the
    // colors of the pieces from the host's QN_AllocateMemory (70 > 64). The
    // strip of three points takes only the copy: the host's copy-on-write
    // throws std::bad_alloc when it cannot be made. Each failure leaves the
    // call before anything is drawn.
    std::vector<QK_Point_D> line;
    for (int i = 0; i < 70; ++i) line.push_back({double(6 + i % 14), i % 2 == 0 ? 4.0 : 13.0, 0.0});
    line[35].x = 4e9;
    const std::vector<QK_RGB32> colors(70, kRed);
    const QK_Point_D strip[3] = {{6, 4, 0}, {19, 4, 0}, {6, 13, 0}};
    struct Case {
        const char* name;
        bool runtime_counted;
        int64_t failures;
        std::function<void(const QK_Renderer_Data*, const QK_Rendition*)> call;
    };
    const Case cases[] = {
        {"gouraud polyline", true, 5,
         [&](const QK_Renderer_Data* r, const QK_Rendition* rendition) {
             qk_call_action<Gouraud_Polyline_3D_Action>(r, A_3D_GOURAUD_POLYLINE, rendition, 70, line.data(),
                                                        colors.data());
         }},
        {"strip", false, 2,
         [&](const QK_Renderer_Data* r, const QK_Rendition* rendition) {
             qk_call_action<Polytriangle_3D_Action>(r, A_3D_POLYTRIANGLE, rendition, 3, strip);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime_counted && !kRuntimeCounted) continue;
        Driver_Window w(16, 12);
        w.options().set_window_origin(QK_Int_Point{5, 3});
        ASSERT_TRUE(w.window.set_option("Enable Tiling", true));
        w.establish(1, 16);
        QK_Rendition rendition = qk::make_rendition({5, 20, 3, 14});
        auto call = [&] { c.call(w.window.renderer(), &rendition); };
        qk::clear_call_log();
        const Buffers blank = buffers_of(w.renderer());
        const int64_t live = qk::live_counted_objects();
        for (int64_t n = 1; n <= c.failures; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(runs_out_failing_from(n, call));
            EXPECT_TRUE(buffers_of(w.renderer()) == blank);
            EXPECT_TRUE(qk::call_log().empty());
            EXPECT_EQ(w.renderer().window_origin_x, 5);
            EXPECT_EQ(w.renderer().window_origin_y, 3);
            EXPECT_EQ(qk::live_counted_objects(), live);
        }
        EXPECT_GE(allocations_of(call), c.failures);
        EXPECT_FALSE(buffers_of(w.renderer()) == blank);
    }
}

TEST(AllocationFailure, StripEdgesRestoreTheDepthOffsetOverrideWhenTheirPolylineRunsOutOfMemory) {
    if (!kRuntimeCounted) GTEST_SKIP() << "the runtime's operator new is counted on Linux only";
    // The edge rendition's copy (record, mode state) comes before the
    // override is set; the first polyline's outcodes (71 points + 2 > 66)
    // after it.
    Driver_Window w(64, 40);
    w.establish(1, 16);
    QK_Rendition rendition = qk::make_rendition({0, 63, 0, 39});
    qk::face_state(rendition).depth_offset = 9;
    std::vector<QK_DCI_Point> p;
    for (int i = 0; i < 71; ++i) p.push_back({2 + (i * 3) % 60, i % 2 == 0 ? 3 : 30, 100});
    w.renderer().Depth_Offset_Override = -3;
    const Buffers blank = buffers_of(w.renderer());
    const int64_t live = qk::live_counted_objects();
    for (int64_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(runs_out_failing_from(n, [&] {
            draw_2di_polytriangle_edges_rgb32_z(w.window.renderer(), &rendition, 71, p.data());
        }));
        EXPECT_EQ(w.renderer().Depth_Offset_Override, -3);
        EXPECT_TRUE(buffers_of(w.renderer()) == blank);
        EXPECT_EQ(qk::live_counted_objects(), live);
    }
}

TEST(AllocationFailure, AFailedEstablishLeavesNoColorImageAndActionsThenDoNothing) {
    // The allocation callback fails the image when it is asked for one of
    // its format: the host runs out of memory from there on, or throws.
    struct Case {
        const char* name;
        int32_t format;
        bool throws;
    };
    const Case cases[] = {{"the color image", QK_IMAGE_RGB32, false},
                          {"the depth image", QK_IMAGE_DEPTH16, false},
                          {"an allocation that throws", QK_IMAGE_RGB32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver_Window w(16, 12);
        w.establish(1, 16);
        ASSERT_TRUE(w.renderer().Color_Buffer);
        w.window.set_window_size(20, 14);
        bool asked = false, threw = false;
        {
            Out_Of_Memory memory(0);
            w.window.set_allocation_hook([&](int32_t width, int32_t height, int32_t format, QK_Shared_Image* target) {
                if (format == c.format) {
                    asked = true;
                    if (c.throws) throw std::bad_alloc();
                    memory.fail_from_next();
                }
                target->assign(Shared_Image_Record::create(width, height, format));
            });
            try {
                w.window.establish();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            memory.stop();
            w.window.set_allocation_hook({});
            EXPECT_EQ(memory.reached(), !c.throws);
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(threw, c.throws);
        EXPECT_FALSE(w.renderer().Color_Buffer);

        // Every installed action returns at once.
        QK_Rendition rendition = qk::make_rendition({0, 19, 0, 13});
        const std::vector<QK_DCI_Point> p = zig_zag(5);
        const std::vector<QK_RGB32> colors(5, kRed);
        qk::clear_call_log();
        qk_call_action<Polytriangle_2DI_Action>(w.window.renderer(), A_DCI_POLYTRIANGLE, &rendition, 5, p.data());
        qk_call_action<Gouraud_2DI_Action>(w.window.renderer(), A_2DI_GOURAUD_POLYTRIANGLE, &rendition, 5, p.data(),
                                           colors.data());
        qk_call_action<Polyline_Action>(w.window.renderer(), A_2DI_POLYLINE, &rendition, 5, p.data());
        qk_call_action<Rendition_Only_Action>(w.window.renderer(), A_FILL_CLIP_RECTANGLE, &rendition);
        EXPECT_TRUE(qk::call_log().empty());

        // The next establish that succeeds draws again.
        w.window.establish();
        ASSERT_TRUE(w.renderer().Color_Buffer);
        EXPECT_EQ(w.renderer().Color_Buffer->width, 20);
    }
}

TEST(AllocationFailure, AMaskThatCannotBeMadeReusesTheOldestOrLetsTheStripDrawUnmasked) {
    // A strip over columns 0-14 and rows 0-10 of the 16 x 12 window; the
    // complex clips are squares holding the centers of 4 x 4 = 16 and
    // 2 x 2 = 4 of its pixels.
    const QK_DCI_Point strip[4] = {{0, 0, 0}, {0, 11, 0}, {15, 0, 0}, {15, 11, 0}};
    const QK_Contour_Set first = qk::make_contour_set({{{4, 4, 0}, {8, 4, 0}, {8, 8, 0}, {4, 8, 0}}});
    const QK_Contour_Set second = qk::make_contour_set({{{10, 2, 0}, {12, 2, 0}, {12, 4, 0}, {10, 4, 0}}});
    auto window = [] {
        auto w = std::make_unique<Driver_Window>(16, 12);
        EXPECT_TRUE(w->window.set_option("Use Mask", true));
        w->establish(1, 0);
        return w;
    };
    auto draw = [&](Driver_Window& w, const QK_Contour_Set& clip, int64_t fail_from) {
        QK_Rendition rendition = qk::make_rendition({0, 15, 0, 11});
        qk::color_state(rendition).color = kRed;
        qk::clip_state(rendition).complex_clip = clip;
        {
            Out_Of_Memory memory(fail_from);
            qk_call_action<Polytriangle_2DI_Action>(w.window.renderer(), A_DCI_POLYTRIANGLE, &rendition, 4, strip);
        }
        const int red = red_pixels(w);
        std::memset(w.renderer().Color_Buffer->block, 0, w.renderer().Color_Buffer->block_bytes);
        return red;
    };
    {
        SCOPED_TRACE("no mask can be made: the strip draws unmasked");
        auto w = window();
        EXPECT_EQ(draw(*w, first, 1), 15 * 11);
        EXPECT_EQ(draw(*w, first, 0), 16);
    }
    {
        SCOPED_TRACE("the mask's image cannot be made: the mask does not apply, and a later call makes another");
        auto w = window();
        EXPECT_EQ(draw(*w, first, 2), 15 * 11);
        EXPECT_EQ(draw(*w, first, 0), 16);
    }
    {
        SCOPED_TRACE("no second mask can be made: the one there is serves the new clip");
        auto w = window();
        EXPECT_EQ(draw(*w, first, 0), 16);
        const int64_t rasterized = qk::mask_rasterizations();
        EXPECT_EQ(draw(*w, second, 1), 4);
        EXPECT_EQ(qk::mask_rasterizations(), rasterized + 1);
        EXPECT_EQ(draw(*w, first, 0), 16);
    }
}

}  // namespace
