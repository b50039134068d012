// A DC strip entry rounds its points and hands the call on to the rest of its
// DCI twin's chain, and a flat entry hands it to the colorized chain: what
// each of them draws, at every outcome of the tests that chain still makes,
// is what the DCI entry draws from the same points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "strip_fixture.h"

namespace {

using namespace strip_test;

struct Chain_Case {
    const char* name;
    std::function<void(Strip_Window&)> set_up;
};

enum class Kind { Flat, Colorized, Gouraud };

// The first triangle's colors are near one another, so that a gouraud strip
// draws it through the colorized chain; the second's are not.
const std::vector<QK_RGB32> kColors = {rgba(100, 50, 20), rgba(101, 52, 19), rgba(102, 49, 21), rgba(10, 200, 90)};

void draw(Strip_Window& w, Kind kind, bool dc, const std::vector<QK_DCI_Point>& points) {
    const std::vector<QK_Point> floats = to_float(points);
    const int n = int(points.size());
    switch (kind) {
    case Kind::Flat:
        if (dc) w.flat(n, floats.data());
        else w.flat(n, points.data());
        break;
    case Kind::Colorized:
        if (dc) w.colorized(n, floats.data(), kColors.data(), false);
        else w.colorized(n, points.data(), kColors.data(), false);
        break;
    case Kind::Gouraud:
        if (dc) w.gouraud(n, floats.data(), kColors.data());
        else w.gouraud(n, points.data(), kColors.data());
        break;
    }
}

// What a call left: every pixel and depth, and the host actions it reached
// (named as the DCI call would name them).
struct Outcome {
    std::vector<uint32_t> pixels;
    std::vector<uint16_t> depths;
    std::vector<std::string> host_calls;
};

Outcome outcome_of(const Strip_Window& w, bool depth) {
    Outcome o;
    for (int32_t y = 0; y < w.setup.height; ++y) {
        for (int32_t x = 0; x < w.setup.width; ++x) {
            const QK_RGB32 p = w.pixel(x, y);
            o.pixels.push_back(uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24);
            if (depth) o.depths.push_back(w.depth(x, y));
        }
    }
    for (const qk::Logged_Call& call : qk::call_log()) {
        std::string name = call.function;
        if (const auto at = name.find("_DC_"); at != std::string::npos) name.replace(at, 4, "_DCI_");
        o.host_calls.push_back(name);
    }
    return o;
}

TEST(StripDcTwins, DcAndFlatEntriesDrawAsTheirDciTwinAtEveryEndOfTheChain) {
    const Chain_Case cases[] = {
        {"as established", [](Strip_Window&) {}},
        {"merge control", [](Strip_Window& w) { w.mode().drawing_mode = QK_DRAWING_MODE_MERGE; }},
        {"a complex clip over the left half", [](Strip_Window& w) { w.clip_to({{0, 4, 0, 8}}); }},
        {"depth switched off", [](Strip_Window& w) { w.clip().depth_flag = 0; }},
        {"the strip-edges bit", [](Strip_Window& w) { w.mode().advanced_options = QK_ADVANCED_STRIP_EDGES; }},
        {"a built-in face pattern", [](Strip_Window& w) { w.face().face_pattern = 3; }},
    };
    const std::vector<std::vector<QK_DCI_Point>> strips = {
        {{1, 1, 300}, {6, 1, 900}, {1, 6, 600}, {6, 6, 100}},
        {{1, 1, 300}, {6, 5, 900}},  // two points: only an edge to draw
    };
    const Kind kinds[] = {Kind::Flat, Kind::Colorized, Kind::Gouraud};
    for (const int32_t depth_bits : {0, 16}) {
        for (const Chain_Case& c : cases) {
            for (const auto& points : strips) {
                for (const Kind kind : kinds) {
                    SCOPED_TRACE(testing::Message() << c.name << ", depth " << depth_bits << ", kind " << int(kind)
                                                    << ", " << points.size() << " points");
                    Outcome drawn[2];
                    for (const bool dc : {false, true}) {
                        Strip_Window w({.depth_bits = depth_bits, .use_mask = true});
                        w.color().color = rgba(30, 140, 220);
                        c.set_up(w);
                        qk::clear_call_log();
                        draw(w, kind, dc, points);
                        drawn[dc] = outcome_of(w, depth_bits != 0);
                        // Every case draws something (strip edges only with
                        // depth, where a DCI worker tests the bit).
                        if (points.size() > 2 || (depth_bits != 0 && c.name == std::string("the strip-edges bit"))) {
                            EXPECT_NE(w.coverage(), Picture(8, "........")) << (dc ? "DC" : "DCI");
                        }
                    }
                    EXPECT_EQ(drawn[1].pixels, drawn[0].pixels);
                    EXPECT_EQ(drawn[1].depths, drawn[0].depths);
                    EXPECT_EQ(drawn[1].host_calls, drawn[0].host_calls);
                }
            }
        }
    }
}

}  // namespace
