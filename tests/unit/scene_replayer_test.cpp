/*
 * Feeds short scene texts to a scene::Replayer bound to the QN_Renderer entry point and checks
 * what comes out at several depths: options and rendition state, the arguments that reach an
 * action record, displayed pixels, depth values, warnings and the host call log. Most tests build
 * a fresh Replay, run text through the parser and read state back through its accessors. The
 * argument tests go through Spied_Replay instead, which overwrites the renderer's action table
 * with recording functions once a scene has established it. Those functions share the globals
 * g_spied and g_owner_records, and the call log is shared as well, so tests clear them before the
 * calls they inspect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/raster_renderer.h"
#include "material.h"
#include "scene/parser.h"
#include "scene/replayer.h"
#include "scene_commands.h"

extern "C" QK_Renderer_Data* QN_Renderer(const QK_Renderer_Data* const* creation);

namespace {

// The name "r.scene" is what error messages start with, so the expected texts below depend on it.
scene::Scene parse(const std::string& text) { return scene::parse_scene(text, "r.scene", ""); }

// One replayer whose state lives on between run() calls. Several tests rely on that: they run a
// second text and expect options, palette entries or the clip from the first to be still in force.
struct Replay {
    scene::Replayer replayer{&QN_Renderer};
    void run(const std::string& text) { replayer.run(parse(text)); }
    QK_Renderer_Options& options() { return replayer.window().options(); }
    // The cast is unchecked. It holds as long as the renderer behind the window is the
    // Raster_Renderer that QN_Renderer makes.
    const Raster_Renderer& renderer() { return *static_cast<const Raster_Renderer*>(replayer.window().renderer()); }
    QK_Rendition& rendition() { return replayer.rendition(); }
};

// Colors are compared as packed words, so alpha counts too. QK_RGB32 initializers in these tests
// run blue, green, red, alpha, while scene text runs red, green, blue: 10,20,30 in a scene is {30,
// 20, 10, 255} here.
bool same(QK_RGB32 a, QK_RGB32 b) { return rgb32_word(a) == rgb32_word(b); }

// Turns a Scene_Error into its message. A run that succeeds gives "no error", which matches no
// expected text, so a missing error shows up as a readable mismatch. Exceptions of other types
// pass through and fail the test.
std::string error_of(Replay& r, const std::string& text) {
    try {
        r.run(text);
    } catch (const scene::Scene_Error& e) {
        return e.what();
    }
    return "no error";
}

// --- renderer and driver options -----------------------------------------------------------------

TEST(SceneReplayer, RendererOptionsReachTheOptionsInForce) {
    Replay r;
    // There is no establish and no action in this text: the options have to be in force as soon as
    // the commands have run.
    r.run("window 64 32\norigin 5 -7\ncolor-system 2\nbuffer-depth 16\nalpha-blending on\nlocal-coordinates on");
    const QK_Renderer_Options& o = r.options();
    EXPECT_EQ(o.window_size().x, 64);
    EXPECT_EQ(o.window_size().y, 32);
    EXPECT_EQ(o.window_origin().x, 5);
    EXPECT_EQ(o.window_origin().y, -7);
    EXPECT_EQ(o.color_system(), 2);
    EXPECT_EQ(o.buffer_depth(), 16);
    EXPECT_TRUE(o.alpha_blending());
    EXPECT_TRUE(o.local_coordinates());
    // The window the display callback copies into follows the size.
    EXPECT_EQ(r.replayer.window().window_image()->width, 64);
    EXPECT_EQ(r.replayer.window().window_image()->height, 32);
}

TEST(SceneReplayer, PaletteCommandsBuildTheCubeAndEntries) {
    Replay r;
    // A 2 x 2 x 2 cube from 8: index 8 + 4 red + 2 green + blue.
    r.run("palette cube 2 2 2 8\npalette entry 1 10,20,30 40,50,60");
    const Palette_Record* p = r.options().palette().get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->cube, nullptr);
    EXPECT_EQ(p->cube->base, 8);
    EXPECT_EQ(p->cube->red_multiplier, 4);
    EXPECT_TRUE(same(p->entries[8].color, QK_RGB32{0, 0, 0, 255}));
    // Index 12 is full red with no green or blue, and red sits in the third member. The last cube
    // entry is 8 + 4 + 2 + 1 = 15, white.
    EXPECT_TRUE(same(p->entries[8 + 4].color, QK_RGB32{0, 0, 255, 255}));
    EXPECT_TRUE(same(p->entries[8 + 2 + 1].color, QK_RGB32{255, 255, 0, 255}));
    EXPECT_TRUE(same(p->entries[15].color, QK_RGB32{255, 255, 255, 255}));
    // One entry command with two colors fills consecutive indexes from the one given, here 1 and
    // 2, both below the cube's base and so untouched by it.
    EXPECT_TRUE(same(p->entries[1].color, QK_RGB32{30, 20, 10, 255}));
    EXPECT_TRUE(same(p->entries[2].color, QK_RGB32{60, 50, 40, 255}));
    // Dropping the cube must leave the entries alone, so entry 2 from the first run is looked up
    // again.
    r.run("palette no-cube");
    EXPECT_EQ(r.options().palette()->cube, nullptr);
    EXPECT_TRUE(same(r.options().palette()->entries[2].color, QK_RGB32{60, 50, 40, 255}));
}

TEST(SceneReplayer, DriverOptionsAreSetByDisplayNameAndKind) {
    Replay r;
    r.run("option \"Use Mask\" on\noption Margin 3\noption \"Merge Control Background Color\" 1 2 3");
    qk::Host_Window& w = r.replayer.window();
    // The storage member to read follows the option's kind: a boolean, one integer, or an array of
    // three.
    EXPECT_EQ(w.option("Use Mask")->value->storage.boolean, 1);
    EXPECT_EQ(w.option("Margin")->value->storage.integer, 3);
    const int32_t* rgb = w.option("Merge Control Background Color")->value->storage.integers;
    EXPECT_EQ(rgb[0], 1);
    EXPECT_EQ(rgb[1], 2);
    EXPECT_EQ(rgb[2], 3);
    // These two commands are read back from the renderer's own fields, not from the window's
    // option list.
    r.run("zbuffer-write off\nzbuffer-test 5");
    EXPECT_EQ(r.renderer().depth_write, 0);
    EXPECT_EQ(r.renderer().depth_test_mode, 5);
}

// The column in a message points at the offending token. In the "Use Mask" case the quoted name
// fills columns 8 to 17, so "maybe" starts at 19. A wrong number of values is reported at the
// first value: "option Margin 1 2 3" gives column 15, not the column of the surplus 2. 4294967296
// is 2 to the 32nd, one more than 32 unsigned bits hold.
TEST(SceneReplayer, BadDriverOptionsAreErrorsAtTheirLine) {
    struct Case {
        const char* text;
        const char* what;
    } cases[] = {
        {"option \"No Such\" 1", "r.scene:1:1: option: the driver has no option \"No Such\" (it has \"Margin\", "},
        {"option \"Color Buffer\" 0", "r.scene:1:1: option: \"Color Buffer\" holds a pointer, which a scene cannot set"},
        {"option \"Use Mask\" maybe", "r.scene:1:19: option: \"Use Mask\" takes on or off, got 'maybe'"},
        {"option Margin 1 2 3", "r.scene:1:15: option: \"Margin\" takes one integer"},
        {"option Margin 1.5", "r.scene:1:15: option: \"Margin\" takes a 32-bit integer, got '1.5'"},
        {"option \"Merge Control Background Color\" 1", "r.scene:1:41: option: \"Merge Control Background Color\" takes three integers"},
        {"\noption \"Max Active Lights\" 4294967296", "r.scene:2:28: option: \"Max Active Lights\" takes a 32-bit integer, got '4294967296'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replay r;
        const std::string what = error_of(r, c.text);
        // Just the prefix is compared. The first case stops inside the list of available options,
        // so adding an option after "Margin" does not break it.
        EXPECT_EQ(what.substr(0, std::strlen(c.what)), c.what);
    }
}

// --- rendition state ---------------------------------------------------------------------------

TEST(SceneReplayer, RenditionCommandsSetTheStateTheActionsRead) {
    struct Case {
        const char* text;
        // A predicate instead of expected values, because the cases look at different parts of the
        // record: color, clip, line, face, mode and marker.
        std::function<bool(const Rendition_Record&)> holds;
    } cases[] = {
        {"color 10,20,30,40 index 9",
         [](const Rendition_Record& s) { return same(s.color->color, {30, 20, 10, 40}) && s.color->color_index == 9; }},
        // Without an index: the closest entry of the palette in force, here
        // the default 6 x 6 x 6 cube from 16, where pure red is 16 + 5 x 36.
        {"color 255,0,0", [](const Rendition_Record& s) { return s.color->color_index == 196; }},
        {"background 1,2,3 index 4",
         [](const Rendition_Record& s) {
             return same(s.color->pattern_background, {3, 2, 1, 255}) && s.color->pattern_background_index == 4;
         }},
        {"window-color 0,0,255", [](const Rendition_Record& s) {
             // Pure blue in the default cube is 16 + 0 x 36 + 0 x 6 + 5 = 21, as blue has the step
             // of one. Alpha not given in the text becomes 255.
             return same(s.color->window_color, {255, 0, 0, 255}) && s.color->window_color_index == 16 + 5;
         }},
        {"clip 1 2 3 4",
         [](const Rendition_Record& s) {
             // The four numbers of a clip command are xmin, xmax, ymin, ymax, not two corner
             // points.
             const QK_Int_Rectangle& c = s.clip->clip_rectangle;
             return c.xmin == 1 && c.xmax == 2 && c.ymin == 3 && c.ymax == 4;
         }},
        {"clip-shift -3 5", [](const Rendition_Record& s) { return s.clip->clip_shift_x == -3 && s.clip->clip_shift_y == 5; }},
        {"complex-clip contour 0,0 8,0 8,8 contour 2,2 4,2 4,4",
         [](const Rendition_Record& s) {
             const QK_Contour_Set_Data* c = s.clip->complex_clip.get();
             // Contours keep their order and their own points: points(1)[2] is the last point of
             // the second contour, 4,4.
             return c && c->contour_count() == 2 && c->point_count(0) == 3 && c->points(1)[2].y == 4.0f;
         }},
        {"complex-clip contour 0,0 8,0 8,8\ncomplex-clip none",
         [](const Rendition_Record& s) { return !s.clip->complex_clip; }},
        {"depth-flag off", [](const Rendition_Record& s) { return s.clip->depth_flag == 0; }},
        {"line-pattern 3\nline-weight 2",
         [](const Rendition_Record& s) { return s.line->line_pattern == 3 && s.line->line_weight == 2; }},
        {"face-pattern 12\ndepth-offset -10",
         [](const Rendition_Record& s) { return s.face->face_pattern == 12 && s.face->depth_offset == -10; }},
        {"user-pattern 0110 1000",
         [](const Rendition_Record& s) {
             const User_Pattern* p = s.face->user_pattern;
             // The leftmost character of a row goes to the lowest bit. "0110" reads the same both
             // ways and gives 0x06, but "1000" gives 0x01, where the opposite bit order would give
             // 0x08. Four pixels fit in one byte per row.
             return p && p->width == 4 && p->height == 2 && p->bytes_per_row == 1 && p->bits[0] == 0x06 &&
                    p->bits[1] == 0x01;
         }},
        {"user-pattern 1\nuser-pattern none", [](const Rendition_Record& s) { return s.face->user_pattern == nullptr; }},
        {"pattern-origin 7 -8",
         [](const Rendition_Record& s) { return s.mode->pattern_origin_x == 7 && s.mode->pattern_origin_y == -8; }},
        {"drawing-mode merge\npattern-flags invert\ntexture-flags to-host\nlighting-mode 2",
         [](const Rendition_Record& s) {
             // Words and plain numbers both end up as integers in the mode record: "merge" is
             // stored as 20 and "invert" as 2, while lighting-mode takes its number as written.
             return s.mode->drawing_mode == 20 && s.mode->pattern_flags == 2 && s.mode->texture_flags == 1 &&
                    s.mode->lighting_mode == 2;
         }},
        {"advanced transparency", [](const Rendition_Record& s) { return s.mode->advanced_options == 0x08; }},
        {"marker-kind 6", [](const Rendition_Record& s) { return s.marker->marker_kind == 6; }},
        {"lighting ambient 0.5,0.25,0 diffuse 1,1,1 direction 0,1,0 highlight 0.5,0.5,0.5 shininess 4",
         [](const Rendition_Record& s) {
             const auto* l = static_cast<const QK_Lighting*>(s.color->lighting);
             return l && l->ambient[1] == 0.25f && l->diffuse[2] == 1.0f && l->direction.y == 1.0f &&
                    l->highlight[0] == 0.5f && l->shininess == 4.0f;
         }},
        {"lighting ambient 1,1,1\nlighting off", [](const Rendition_Record& s) { return s.color->lighting == nullptr; }},
        {"material values 0.5,0.25,2",
         [](const Rendition_Record& s) {
             const auto* m = static_cast<const Material_Record*>(s.color->material.get());
             // A material made from values alone is still a Material_Record, so the missing
             // texture has to be asked for with has_texture().
             return m && !m->has_texture() && m->values[0] == 0.5f && m->values[1] == 0.25f && m->values[2] == 2.0f;
         }},
        {"material values 1,1,1\nmaterial none", [](const Rendition_Record& s) { return !s.color->material; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new Replay for each case keeps state set by one text from satisfying the predicate of
        // the next.
        Replay r;
        r.run(c.text);
        EXPECT_TRUE(c.holds(*r.rendition().get()));
    }
}

TEST(SceneReplayer, ACheckerboardMaterialCarriesItsTextureAndModes) {
    Replay r;
    // The numbers are width 4, height 3 and cell size 2. As 3 is not a multiple of 2, the lower
    // row of cells is cut to one texel row, which the checks at y = 2 cover.
    r.run("material checkerboard 4 3 2 255,0,0 0,0,255 u-mode 0 v-mode 5 modulate host-only");
    const auto* m = static_cast<const Material_Record*>(r.rendition()->color->material.get());
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->has_texture());
    const Texture_Record& t = *m->texture;
    EXPECT_EQ(t.u_mode, 0);
    EXPECT_EQ(t.v_mode, 5);
    EXPECT_EQ(t.modulate, 1);
    EXPECT_EQ(t.host_only, 1);
    const Shared_Image_Record& texels = *t.texels;
    ASSERT_EQ(texels.width, 4);
    ASSERT_EQ(texels.height, 3);
    auto texel = [&](int x, int y) {
        QK_RGB32 c;
        // Rows are addressed in bytes, four to a texel. Copying the bytes out avoids assuming that
        // the row is aligned for QK_RGB32.
        std::memcpy(&c, texels.rows_in_memory_order[y] + 4 * x, 4);
        return c;
    };
    // Cells of 2 x 2 from the top left: red, blue / blue, red.
    EXPECT_TRUE(same(texel(0, 0), {0, 0, 255, 255}));
    EXPECT_TRUE(same(texel(1, 1), {0, 0, 255, 255}));
    // Texel 2,0 lies in cell 1,0, whose cell numbers add up to an odd number, so it has the second
    // color, blue. Texel 3,2 lies in cell 1,1, an even sum, and is red again.
    EXPECT_TRUE(same(texel(2, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(same(texel(0, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(same(texel(3, 2), {0, 0, 255, 255}));
}

TEST(SceneReplayer, AMissingTextureOrImageFileIsAnErrorAtItsName) {
    Replay r;
    // rfind with position 0 can match at the start only, so this is a prefix test and the rest of
    // the message is left open. Column 18 is where the file name begins, after the 17 characters
    // of "material texture ".
    EXPECT_EQ(error_of(r, "material texture no-such-texture.png").rfind("r.scene:1:18: material: cannot open no-such-texture.png", 0),
              0u);
    EXPECT_EQ(error_of(r, "dci-rgb32-image start 0,0 end 0,0 png no-such.png").rfind("r.scene:1:39: dci-rgb32-image: cannot open", 0),
              0u);
}

// A dot makes no clip test, its point promised inside the clip rectangle:
// inside the window's buffer it is drawn, outside it is dropped, and
// nothing reaches the host either way.
TEST(SceneReplayer, ADotIsDrawnAnywhereInTheBufferAndDroppedOutsideIt) {
    // The four setups pair both color systems with and without a depth buffer, so the bounds rule
    // is tested for each kind of buffer.
    for (const char* setup : {"color-system 1\nbuffer-depth 0", "color-system 1\nbuffer-depth 16",
                              "color-system 0\nbuffer-depth 0", "color-system 0\nbuffer-depth 16"}) {
        SCOPED_TRACE(setup);
        Replay r;
        // The log outlives a Replay. Without this, calls left by an earlier test would make the
        // empty check below fail.
        qk::clear_call_log();
        // The clip covers just 0..1 in both directions, so the dot at 5,6 is outside it and must
        // still appear. The others miss the 8 x 8 buffer: x = 8 and y = 8 are one past the last
        // pixel, -1 is one before the first, and the extreme integers would overflow an offset
        // computed before the bounds are tested.
        r.run(std::string("window 8 8\n") + setup + "\nestablish\nclear-depth\nclip 0 1 0 1\n"
              "dci-dot 5,6 color 255,255,255\ndci-dot 8,6 color 255,255,255\ndci-dot -1,0 color 255,255,255\n"
              "dci-dot 3,8 color 255,255,255\ndci-dot 2147483647,-2147483648 color 255,255,255");
        r.replayer.finish();
        EXPECT_TRUE(qk::call_log().empty());
        const scene::Rgba_Image image = r.replayer.displayed_image();
        int lit = 0;
        // Counting nonzero red bytes is enough, as the dots are white and the rest is expected to
        // be black. A count of one shows that none of the dropped dots wrapped round to another
        // pixel.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) lit += image.rgba[i] != 0;
        EXPECT_EQ(lit, 1);
        EXPECT_EQ(image.rgba[((7 - 6) * 8 + 5) * 4], 255);  // device y 6 is row 1 from the top
    }
}

// A texture's v counts rows from its bottom: v = 0 is the PNG's last row.
TEST(SceneReplayer, TextureRowZeroIsThePngsBottomRow) {
    const std::string path = (std::filesystem::temp_directory_path() / "scene_replayer_test_v.png").string();
    scene::Rgba_Image png;  // one column: red on top, blue below
    png.width = 1;
    png.height = 2;
    png.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(scene::write_png_rgb(path, png, &error)) << error;
    struct Case {
        // With two rows, 0.25 x 2 = 0.5 truncates to row 0, the blue bottom row, and 0.75 x 2 =
        // 1.5 to row 1, the red top row.
        const char* v;  // the same at every corner; times 2 rows, truncated
        uint8_t red, blue;
    } cases[] = {{"0.25", 0, 255}, {"0.75", 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Replay r;
        // Giving all four corners the same parameter keeps it constant over the strip, so any
        // covered pixel samples the same texel and interpolation plays no part.
        const std::string p = std::string("0.5,") + c.v;
        r.run("window 8 8\nbuffer-depth 16\nestablish\nclear-depth\nmaterial texture " + path +
              "\ndci-textured-polytriangle points 0,0,9 0,7,9 7,0,9 7,7,9 params " + p + " " + p + " " + p + " " + p);
        r.replayer.finish();
        const scene::Rgba_Image image = r.replayer.displayed_image();
        // Column 3 of row 3 from the top, device y 4, lies well inside the square from 0 to 7,
        // away from questions of edge coverage.
        const uint8_t* pixel = &image.rgba[(3 * 8 + 3) * 4];
        EXPECT_EQ(pixel[0], c.red);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(pixel[2], c.blue);
    }
    // Each case loads the texture anew in its own Replay, so the file can go only after the loop.
    std::filesystem::remove(path);
}

TEST(SceneReplayer, TheClipFollowsTheWindowUntilTheSceneSetsOne) {
    Replay r;
    // Bounds are inclusive and start at the origin: xmax = 10 + 50 - 1 = 59 and ymax = 20 + 40 - 1
    // = 59. Each run in this test ends with an action, so the clip read afterwards is the one an
    // action worked with.
    r.run("window 50 40\norigin 10 20\ndci-dot 10,20");
    QK_Int_Rectangle c = r.rendition()->clip->clip_rectangle;
    EXPECT_EQ(c.xmin, 10);
    EXPECT_EQ(c.xmax, 59);
    EXPECT_EQ(c.ymin, 20);
    EXPECT_EQ(c.ymax, 59);
    // With local coordinates the origin drops out of the rectangle: it starts at 0 and ymax is 40
    // - 1 = 39.
    r.run("local-coordinates on\ndci-dot 0,0");
    c = r.rendition()->clip->clip_rectangle;
    EXPECT_EQ(c.xmin, 0);
    EXPECT_EQ(c.ymax, 39);
    // Once a scene has set a clip, a later change of the window size must not replace it, so xmax
    // stays 2 and does not become 7.
    r.run("clip 1 2 3 4\nwindow 8 8\ndci-dot 1,3");
    c = r.rendition()->clip->clip_rectangle;
    EXPECT_EQ(c.xmax, 2);
    // "clip window" gives the explicit rectangle up, and the clip follows the 8 x 8 window again.
    r.run("clip window\ndci-dot 0,0");
    c = r.rendition()->clip->clip_rectangle;
    EXPECT_EQ(c.xmax, 7);
    EXPECT_EQ(c.ymax, 7);
}

// --- establish, actions, update -------------------------------------------------------------------

TEST(SceneReplayer, TheFirstActionEstablishesWhenTheSceneHasNot) {
    struct Case {
        const char* text;
        // Explicit and implied establishes together. Setting options alone implies none, a first
        // action or update implies one, and an action after an explicit establish adds nothing, so
        // the last case stays at two.
        int establishes;
    } cases[] = {
        {"window 8 8", 0},
        {"dci-dot 1,1", 1},
        {"update", 1},
        {"establish\ndci-dot 1,1\nfill-clip-rectangle", 1},
        {"establish\nwindow 9 9\nestablish\ndci-dot 1,1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replay r;
        r.run(c.text);
        EXPECT_EQ(r.replayer.establish_count(), c.establishes);
    }
    // Even with no scene run, finish() has to establish once, so that there is a window to show.
    Replay r;
    r.replayer.finish();
    EXPECT_EQ(r.replayer.establish_count(), 1);
}

// A stand-in for every action record: it keeps what it was called with.
struct Spied {
    // Zero is a real record number, so -1 marks a result that no spy has filled in.
    int record = -1;
    std::vector<QK_DCI_Point> dci;
    std::vector<QK_Point> points;
    std::vector<QK_Point_D> points_d;
    // Kept apart from the vector, since an empty vector alone could not tell a null pointer from
    // an array of no colors. normals_null does the same for normals.
    bool colors_null = true;
    std::vector<QK_RGB32> colors;
    bool single = false;
    std::vector<QK_Parameter> parameters;
    int width = 0;
    std::vector<float> floats;
    bool normals_null = true;
    std::vector<QK_Vector> normals;
    int row_bytes = 0;
    std::vector<uint32_t> values;
    int format = -1;
    // The address alone is kept, to compare with the replayer's own rendition; the state behind it
    // is not captured.
    const QK_Rendition* rendition = nullptr;
};
// The spies are plain functions in a table and have no object of their own to write to, so their
// results collect here.
std::vector<Spied> g_spied;
// Slot i holds the number i, and its address is handed out as the owner of record i. The array has
// static storage because the action table keeps these addresses.
int g_owner_records[QK_ACTION_COUNT];

Spied& begin_spy(QK_Owner owner, QK_Rendition_Arg rendition) {
    Spied& s = g_spied.emplace_back();
    // This works only with the owner that install_spies sets: it is the address of an int in
    // g_owner_records, not of a renderer. A spy installed with a real owner would read the
    // renderer's first bytes as a record number.
    s.record = *reinterpret_cast<const int*>(owner);
    // The returned reference points into g_spied and is good until the next spy call, which may
    // make the vector grow and move.
    s.rendition = rendition;
    return s;
}
// The point type picks the overload and with it the vector that is filled, so the spy templates
// need no branch on the kind of point. The points are copied during the call, so the checks do not
// depend on the caller's array.
void put(Spied& s, int n, const QK_DCI_Point* p) { s.dci.assign(p, p + n); }
void put(Spied& s, int n, const QK_Point* p) { s.points.assign(p, p + n); }
void put(Spied& s, int n, const QK_Point_D* p) { s.points_d.assign(p, p + n); }
// The caller must pass the number of colors its record really takes, since n elements are read
// whenever the pointer is not null.
void put_colors(Spied& s, int n, const QK_RGB32* c) {
    s.colors_null = c == nullptr;
    if (c) s.colors.assign(c, c + n);
}

template <class P>
void flat_spy(QK_Owner o, QK_Rendition_Arg r, int n, const P* p) {
    put(begin_spy(o, r), n, p);
}
template <class P>
void colorized_spy(QK_Owner o, QK_Rendition_Arg r, int n, const P* p, const QK_RGB32* c, bool single) {
    Spied& s = begin_spy(o, r);
    put(s, n, p);
    // One color goes with each primitive: n points make n - 1 polyline segments but n - 2 strip
    // triangles. Three polyline points therefore take 2 colors and four strip points also take 2,
    // unless "single" cuts it to one. With an array and no "single", a strip needs at least two
    // points, or the count turns negative.
    const bool polyline = s.record == 32 || s.record == 33 || s.record == 34;
    put_colors(s, single ? 1 : n - (polyline ? 1 : 2), c);
    s.single = single;
}
template <class P>
void gouraud_spy(QK_Owner o, QK_Rendition_Arg r, int n, const P* p, const QK_RGB32* c) {
    Spied& s = begin_spy(o, r);
    put(s, n, p);
    // Polygons share this signature but carry at most one color for the whole shape, where the
    // Gouraud records have one per point. Reading n colors here would run past a polygon's single
    // one.
    const bool polygon = s.record >= 62 && s.record <= 65;
    put_colors(s, polygon ? 1 : n, c);
}
template <class P>
void textured_spy(QK_Owner o, QK_Rendition_Arg r, int n, const P* p, const QK_RGB32* c, const QK_Parameter* q, int w,
                  const float* f, const QK_Vector* v) {
    Spied& s = begin_spy(o, r);
    put(s, n, p);
    put_colors(s, n, c);
    // Parameters lie point by point, w for each, so parameter k of point i is at i * w + k.
    s.parameters.assign(q, q + n * w);
    s.width = w;
    // The floats are copied without a null test, unlike colors and normals, so the replayer has to
    // supply one per point.
    s.floats.assign(f, f + n);
    s.normals_null = v == nullptr;
    if (v) s.normals.assign(v, v + n);
}
void dot_spy(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& p, const QK_RGB32* c) {
    Spied& s = begin_spy(o, r);
    s.dci = {p};
    put_colors(s, 1, c);
}
template <class Pixel>
void rows_spy(Spied& s, const QK_DCI_Point& a, const QK_DCI_Point& b, int row_bytes, const Pixel* pixels) {
    s.dci = {a, b};
    s.row_bytes = row_bytes;
    // The first corner is the upper left and the second the lower right, both inclusive, and y
    // grows upwards, so the height is a.y - b.y + 1. From 2,5 to 3,4 that makes 2 x 2 pixels.
    const int w = b.x - a.x + 1, h = a.y - b.y + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel v;
            // Rows are stepped by row_bytes and not by the width, so a wrong row size shows up as
            // wrong values. The byte copy also allows for rows that are not aligned for Pixel.
            std::memcpy(&v, reinterpret_cast<const uint8_t*>(pixels) + y * row_bytes + x * int(sizeof(Pixel)), sizeof v);
            // The choice must be made at compile time: a QK_RGB32 does not convert to uint32_t,
            // and the one- and two-byte pixels are not colors for rgb32_word.
            if constexpr (sizeof(Pixel) == 4) s.values.push_back(rgb32_word(v));
            else s.values.push_back(uint32_t(v));
        }
}
void rgb32_image_spy(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b, int row_bytes,
                     const QK_RGB32* pixels, int, const QK_Packing*) {
    rows_spy(begin_spy(o, r), a, b, row_bytes, pixels);
}
void index8_image_spy(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b, int row_bytes,
                      const uint8_t* pixels) {
    rows_spy(begin_spy(o, r), a, b, row_bytes, pixels);
}
void depth_rows_spy(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b, int row_bytes,
                    const uint16_t* depths) {
    rows_spy(begin_spy(o, r), a, b, row_bytes, depths);
}
void read_spy(QK_Owner o, QK_Rendition_Arg r, const QK_DCI_Point& a, const QK_DCI_Point& b, const QK_Image_Format& f,
              QK_Shared_Image& out) {
    Spied& s = begin_spy(o, r);
    s.dci = {a, b};
    s.format = f;
    // Records whether the output handle already held an image. The handle is left as it was, so
    // the replayer gets no image back from this spy.
    s.values.push_back(out ? 1 : 0);
}
void plain_spy(QK_Owner o, QK_Rendition_Arg r) { begin_spy(o, r); }

template <class P>
void* spy_for(scene::Shape shape) {
    // Shapes are grouped by function signature. The casts to void* hide that signature from the
    // compiler, so a shape put in the wrong group would compile and then read its arguments
    // wrongly at run time.
    switch (shape) {
    case scene::Shape::Flat:
    case scene::Shape::Polyline:
    case scene::Shape::Polymarker: return reinterpret_cast<void*>(&flat_spy<P>);
    case scene::Shape::Colorized:
    case scene::Shape::Colorized_Polyline: return reinterpret_cast<void*>(&colorized_spy<P>);
    case scene::Shape::Gouraud:
    case scene::Shape::Gouraud_Polyline:
    case scene::Shape::Polygon: return reinterpret_cast<void*>(&gouraud_spy<P>);
    case scene::Shape::Textured: return reinterpret_cast<void*>(&textured_spy<P>);
    }
    return nullptr;
}

void install_spies(QK_Renderer_Data* renderer) {
    for (const scene::Action_Info& a : scene::action_records()) {
        void* f = nullptr;
        switch (a.form) {
        case scene::Action_Info::Points:
            // Each kind of point has its own instantiation: float, integer, and double for what
            // remains.
            f = a.kind == scene::Point_Kind::Float     ? spy_for<QK_Point>(a.shape)
                : a.kind == scene::Point_Kind::Integer ? spy_for<QK_DCI_Point>(a.shape)
                                                       : spy_for<QK_Point_D>(a.shape);
            break;
        case scene::Action_Info::Dot_Form: f = reinterpret_cast<void*>(&dot_spy); break;
        case scene::Action_Info::Image_Form:
            // Image records other than these two are taken to carry one-byte pixels. A record with
            // another pixel size needs a branch of its own here.
            f = a.record == A_DCI_RGB32_IMAGE    ? reinterpret_cast<void*>(&rgb32_image_spy)
                : a.record == A_WRITE_DEPTH_IMAGE ? reinterpret_cast<void*>(&depth_rows_spy)
                                                  : reinterpret_cast<void*>(&index8_image_spy);
            break;
        case scene::Action_Info::Read_Form: f = reinterpret_cast<void*>(&read_spy); break;
        case scene::Action_Info::Plain_Form: f = reinterpret_cast<void*>(&plain_spy); break;
        }
        g_owner_records[a.record] = a.record;
        // The owner is really the address of the record's int, cast to pass as renderer data;
        // begin_spy casts it back.
        renderer->action_table[a.record] = {reinterpret_cast<const QK_Renderer_Data*>(&g_owner_records[a.record]), f, 0, 1};
    }
}

struct Spied_Replay : Replay {
    Spied_Replay() {
        // Establishing first matters twice: the renderer's table exists before it is patched, and
        // the first spied action does not establish on its own.
        run("window 40 30\nestablish");
        install_spies(replayer.window().renderer());
        g_spied.clear();
    }
    // Runs one line and returns the single call it made. The reference ends with the next call(),
    // which clears g_spied, so finish the checks on one result before asking for another.
    const Spied& call(const std::string& line) {
        g_spied.clear();
        run(line);
        EXPECT_EQ(g_spied.size(), 1u) << line;
        // If nothing was recorded, the test gets this blank result with record -1 and fails on its
        // values instead of indexing an empty vector.
        static const Spied none;
        return g_spied.empty() ? none : g_spied[0];
    }
};

TEST(SceneReplayer, PointActionsReachTheirRecordWithTheScenesArguments) {
    Spied_Replay r;
    {
        // A point may leave out its z, and points with and without one can be mixed in a list.
        const Spied& s = r.call("2d-polytriangle points 1.5,2,3 4,5 6,7");
        EXPECT_EQ(s.record, 0);
        ASSERT_EQ(s.points.size(), 3u);
        EXPECT_EQ(s.points[0].x, 1.5f);
        EXPECT_EQ(s.points[0].z, 3.0f);
        EXPECT_EQ(s.rendition, &r.rendition());
    }
    {
        const Spied& s = r.call("3d-gouraud-polytriangle points 0.25,1,2 3,4 5,6 colors 1,2,3 4,5,6 7,8,9");
        EXPECT_EQ(s.record, 14);
        ASSERT_EQ(s.points_d.size(), 3u);
        EXPECT_EQ(s.points_d[0].x, 0.25);
        ASSERT_EQ(s.colors.size(), 3u);
        EXPECT_TRUE(same(s.colors[1], {6, 5, 4, 255}));
    }
    {
        // Four strip points make two triangles, and "single" lets one color serve both.
        const Spied& s = r.call("dci-colorized-polytriangle points 1,1 1,9 9,1 9,9 colors 9,9,9 single");
        EXPECT_EQ(s.record, 8);
        EXPECT_TRUE(s.single);
        ASSERT_EQ(s.colors.size(), 1u);
        EXPECT_EQ(s.dci.size(), 4u);
    }
    {
        const Spied& s = r.call("2di-colorized-polyline points 1,1 5,5 9,1 colors 1,0,0 2,0,0");
        EXPECT_EQ(s.record, 32);
        EXPECT_FALSE(s.single);
        ASSERT_EQ(s.colors.size(), 2u);
        EXPECT_EQ(s.colors[1].r, 2);
    }
    {
        const Spied& s = r.call("dci-textured-polytriangle points 1,1 9,1 1,9 width 2 params 0,0 1 1,0 2 0,1 3 "
                                "normals 0,0,1 0,0,1 0,1,0");
        EXPECT_EQ(s.record, 23);
        EXPECT_TRUE(s.colors_null);
        EXPECT_EQ(s.width, 2);
        ASSERT_EQ(s.parameters.size(), 6u);
        // Two parameters for each of three points: index 5 = 2 x 2 + 1 is the second parameter of
        // the third point, the lone 3 in the text.
        EXPECT_EQ(s.parameters[5].p[0], 3.0f);
        // The scene gives no such floats, yet the record still receives an array, with one zero
        // per point.
        EXPECT_EQ(s.floats, std::vector<float>(3, 0.0f));
        ASSERT_FALSE(s.normals_null);
        EXPECT_EQ(s.normals[2].y, 1.0f);
    }
    {
        const Spied& s = r.call("2di-polymarker points 3,4");
        EXPECT_EQ(s.record, 52);
        ASSERT_EQ(s.dci.size(), 1u);
    }
    {
        const Spied& polygon = r.call("dc-polygon points 0,0 9,0 9,9 0,9");
        EXPECT_EQ(polygon.record, 63);
        EXPECT_TRUE(polygon.colors_null);
        // With a color the polygon gets an array of one, without it a null pointer, as in the call
        // before.
        const Spied& colored = r.call("2di-polygon points 0,0 9,0 9,9 color 1,2,3");
        EXPECT_EQ(colored.record, 64);
        ASSERT_EQ(colored.colors.size(), 1u);
        EXPECT_EQ(colored.colors[0].b, 3);
    }
}

TEST(SceneReplayer, EveryActionCommandCallsItsOwnRecord) {
    Spied_Replay r;
    for (const scene::Action_Info& a : scene::action_records()) {
        const std::string line = scene_test::action_command(a, 4, "");
        SCOPED_TRACE(line);
        // A spy reports the slot it was installed in, so a command wired to a neighbouring slot
        // with the same signature is caught here.
        EXPECT_EQ(r.call(line).record, a.record);
    }
}

// Strips of one and two points and polylines of one replay in every buffer.
// A strip is drawn as its edges only in the 32-bit buffer with depth, with
// the strip-edges bit: there two points draw the segment p0 p1, here the
// pixels (2, 5) to (9, 5) inclusive; anywhere else nothing is drawn.
TEST(SceneReplayer, StripsAndPolylinesOfOneOrTwoPointsDrawWhatTheirRecordsSay) {
    struct Configuration {
        const char* setup;
        bool edges;  // a two-point strip with the bit draws its segment
    } configurations[] = {
        {"color-system 1\nbuffer-depth 16\nadvanced strip-edges", true},
        {"color-system 1\nbuffer-depth 16\nalpha-blending on\nadvanced strip-edges", true},
        {"color-system 1\nbuffer-depth 16", false},
        {"color-system 1\nbuffer-depth 0\nadvanced strip-edges", false},
        {"color-system 0\nbuffer-depth 16\nadvanced strip-edges", false},
        {"color-system 0\nbuffer-depth 0\nadvanced strip-edges", false},
    };
    auto row_of = [](const scene::Rgba_Image& image, int x, int device_y) {
        // Image rows run from the top and device y from the bottom: with 8 rows, y = 5 is row 8 -
        // 1 - 5 = 2.
        return &image.rgba[(std::size_t(image.height - 1 - device_y) * std::size_t(image.width) + std::size_t(x)) * 4];
    };
    for (const Configuration& config : configurations) {
        for (const scene::Action_Info& a : scene::action_records()) {
            if (a.form != scene::Action_Info::Points || a.shape == scene::Shape::Polygon ||
                a.shape == scene::Shape::Polymarker)
                continue;
            const bool strip = a.shape == scene::Shape::Flat || a.shape == scene::Shape::Colorized ||
                               a.shape == scene::Shape::Gouraud || a.shape == scene::Shape::Textured;
            const bool polyline = !strip;
            for (int count : {1, 2}) {
                // Two points are a complete polyline that draws its segment in the usual way, so
                // that case does not belong here.
                if (polyline && count == 2) continue;
                std::string line = std::string(a.name) + " points 2,5,5" + (count == 2 ? " 9,5,5" : "");
                // Gouraud shapes need a color per point. Colorized ones get none in this text: a
                // two-point strip has 2 - 2 = 0 triangles and a one-point polyline 1 - 1 = 0
                // segments to color.
                if (a.shape == scene::Shape::Gouraud || a.shape == scene::Shape::Gouraud_Polyline)
                    line += count == 2 ? " colors 9,9,9 9,9,9" : " colors 9,9,9";
                if (a.shape == scene::Shape::Textured) line += count == 2 ? " params 0,0 0,0" : " params 0,0";
                // The drawing color is white while the material and point colors are a dark 9,9,9.
                // That tells the strip's edges, expected in white, from pixels painted by another
                // path, which are dark but still not black.
                const std::string text = std::string("window 12 8\n") + config.setup +
                                         "\noption \"Enable Tiling\" on\nestablish\nclear-depth\n"
                                         "material checkerboard 2 2 1 9,9,9 9,9,9\ncolor 255,255,255\n" + line;
                SCOPED_TRACE(text);
                Replay r;
                r.run(text);
                r.replayer.finish();
                const scene::Rgba_Image image = r.replayer.displayed_image();
                ASSERT_EQ(image.width, 12);
                const bool edges = config.edges && strip && count == 2;
                bool segment_drawn = true, other_drawn = false;
                for (int y = 0; y < image.height; ++y)
                    for (int x = 0; x < image.width; ++x) {
                        const uint8_t* p = row_of(image, x, y);
                        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                        const bool on_segment = y == 5 && x >= 2 && x <= 9;
                        if (on_segment && !white) segment_drawn = false;
                        if (!on_segment && (p[0] | p[1] | p[2])) other_drawn = true;
                        // When no edges are due, a lit pixel on the segment is as wrong as one
                        // elsewhere. When they are due, a pixel there that is not white clears
                        // segment_drawn instead.
                        if (on_segment && !edges && (p[0] | p[1] | p[2])) other_drawn = true;
                    }
                EXPECT_FALSE(other_drawn);
                if (edges) {
                    EXPECT_TRUE(segment_drawn);
                }
            }
        }
    }
}

TEST(SceneReplayer, ImageActionsHandOverRowsTopFirstAtTheirRowBytes) {
    Spied_Replay r;
    // Two pixels of four bytes make rows of 8 bytes. values[2] is the first pixel of the second
    // row, so it must be the third color of the text.
    const Spied& rgb = r.call("dci-rgb32-image start 2,5,7 end 3,4,9 pixels 1,0,0 2,0,0 3,0,0 4,0,0");
    EXPECT_EQ(rgb.record, 87);
    EXPECT_EQ(rgb.row_bytes, 8);
    EXPECT_EQ(rgb.dci[0].z, 7);
    EXPECT_EQ(rgb.dci[1].z, 9);
    ASSERT_EQ(rgb.values.size(), 4u);
    EXPECT_EQ(rgb.values[2], rgb32_word({0, 0, 3, 255}));
    const Spied& index = r.call("dci-index8-image start 0,1 end 2,0 indices 1 2 3 4 5 6");
    // Three one-byte indices give a row of 3 bytes, without padding to a multiple of four. The
    // two-byte depths below give 2 x 2 = 4.
    EXPECT_EQ(index.row_bytes, 3);
    EXPECT_EQ(index.values, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    const Spied& depth = r.call("write-depth-rows start 0,1 end 1,0 depths 1 2 65535 4");
    EXPECT_EQ(depth.row_bytes, 4);
    EXPECT_EQ(depth.values, (std::vector<uint32_t>{1, 2, 65535, 4}));
    const Spied& read = r.call("read-depth-image 1,8 6,2 format 3");
    EXPECT_EQ(read.record, 103);
    EXPECT_EQ(read.format, 3);
    EXPECT_EQ(read.dci[0].y, 8);
    EXPECT_EQ(read.values[0], 0u);  // the output handle starts empty
    // When the text names no format, the buffer's own format is requested.
    EXPECT_EQ(r.call("read-color-image 0,1 1,0").format, QK_IMAGE_BUFFER_FORMAT);
    const Spied& dot = r.call("dci-dot 4,5,6 color 7,8,9");
    EXPECT_EQ(dot.dci[0].z, 6);
    EXPECT_EQ(dot.colors[0].r, 7);
    EXPECT_TRUE(r.call("dci-dot 4,5").colors_null);
}

TEST(SceneReplayer, UpdateHandsTheDisplayCallbackTheRectangleOrTheWindow) {
    Replay r;
    r.run("window 20 10\nupdate 2 5 3 7\nupdate");
    const auto& calls = r.replayer.window().display_calls();
    ASSERT_EQ(calls.size(), 2u);
    // The text gives xmin, xmax, ymin, ymax, while the callback gets the upper left corner, 2,7,
    // and the lower right one, 5,3. A bare update covers the window, here from y = 9 down to x =
    // 19.
    EXPECT_EQ(calls[0].a.x, 2);
    EXPECT_EQ(calls[0].a.y, 7);
    EXPECT_EQ(calls[0].b.x, 5);
    EXPECT_EQ(calls[0].b.y, 3);
    EXPECT_EQ(calls[1].b.x, 19);
    EXPECT_EQ(calls[1].a.y, 9);
}

// --- what the tool writes --------------------------------------------------------------------------

TEST(SceneReplayer, TheDisplayedImageIsTheWindowTopRowFirst) {
    Replay r;
    // The two dots have different colors and sit in opposite rows, so an image written upside down
    // cannot pass. Their three channels differ too, which exposes swapped red and blue.
    r.run("window 4 3\nwindow-color 0,0,0\nfill-clip-rectangle\ndci-dot 1,2 color 10,20,30\ndci-dot 3,0 color 40,50,60");
    r.replayer.finish();
    const scene::Rgba_Image image = r.replayer.displayed_image();
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    // Device y 2 is the top row, y 0 the bottom one.
    const uint8_t* top = &image.rgba[(0 * 4 + 1) * 4];
    EXPECT_EQ(top[0], 10);
    EXPECT_EQ(top[1], 20);
    EXPECT_EQ(top[2], 30);
    const uint8_t* bottom = &image.rgba[(2 * 4 + 3) * 4];
    EXPECT_EQ(bottom[0], 40);
    EXPECT_EQ(bottom[2], 60);
}

TEST(SceneReplayer, TheDepthImageIsReadBackThroughRecord103) {
    Replay r;
    r.run("window 6 4\nbuffer-depth 16\nestablish\nclear-depth\ndci-dot 2,1,1234 color 1,1,1\ndci-dot 0,3,7 color 1,1,1");
    const scene::Gray16_Image depth = r.replayer.depth_image();
    EXPECT_TRUE(r.replayer.warnings().empty());
    ASSERT_EQ(depth.width, 6);
    ASSERT_EQ(depth.height, 4);
    // Row from the top = 3 - y.
    EXPECT_EQ(depth.values[2 * 6 + 2], 1234);
    EXPECT_EQ(depth.values[0 * 6 + 0], 7);
    // The bottom right pixel was not drawn on, so it still holds the cleared depth, 65535.
    EXPECT_EQ(depth.values[3 * 6 + 5], 65535);
}

TEST(SceneReplayer, WithoutADepthBufferOrItsReadBackTheDepthImageIsClearedWithAWarning) {
    {
        Replay r;
        r.run("window 3 2\nestablish");
        const scene::Gray16_Image depth = r.replayer.depth_image();
        // The image keeps the window's size, 3 x 2 = 6 values, each at the cleared depth, so a
        // caller gets a full image along with the warning.
        EXPECT_EQ(depth.values, std::vector<uint16_t>(6, 0xFFFF));
        ASSERT_EQ(r.replayer.warnings().size(), 1u);
        EXPECT_NE(r.replayer.warnings()[0].find("no depth buffer"), std::string::npos);
    }
    {
        // Asking for depth after the last establish makes no depth buffer.
        Replay r;
        r.run("window 3 2\nestablish\nbuffer-depth 16");
        EXPECT_EQ(r.replayer.depth_image().values, std::vector<uint16_t>(6, 0xFFFF));
        ASSERT_EQ(r.replayer.warnings().size(), 1u);
        EXPECT_NE(r.replayer.warnings()[0].find("no depth buffer"), std::string::npos);
    }
    {
        Replay r;
        r.run("window 3 2\nbuffer-depth 16\nestablish\nclear-depth");
        QK_Renderer_Data* renderer = r.replayer.window().renderer();
        // Here the depth buffer exists, but the read-back slot now holds the standard function.
        // The swap comes after establish, when the table is in place. The warning must name the
        // record this time, not a missing buffer.
        renderer->action_table[A_READ_DEPTH_IMAGE].function = reinterpret_cast<void*>(&QN_Standard_Read_Depth_Image);
        const scene::Gray16_Image depth = r.replayer.depth_image();
        EXPECT_EQ(depth.values, std::vector<uint16_t>(6, 0xFFFF));
        ASSERT_EQ(r.replayer.warnings().size(), 1u);
        EXPECT_NE(r.replayer.warnings()[0].find("record 103"), std::string::npos);
    }
}

// The log names the record a call reached the host through: a flat strip
// that falls back arrives as the colorized record, its drawing color the
// single color.
TEST(SceneReplayer, TheCallLogNamesTheRecordACallReachedTheHostThrough) {
    Replay r;
    qk::clear_call_log();
    r.run("window 16 16\nbuffer-depth 16\nestablish\nclear-depth\ncolor 10,20,30\nface-pattern 80\n"
          "dci-polytriangle points 1,1 1,4 9,1");
    // An assertion that stops the test, because the next line reads the first entry. The log was
    // cleared before the run, so that entry belongs to this strip.
    ASSERT_EQ(qk::call_log().size(), 1u);
    EXPECT_EQ(scene::describe_call(qk::call_log()[0]),
              "record 8 QN_Standard_Draw_DCI_Colorized_Polytriangle count 3 points (1,1,0) (1,4,0) (9,1,0) "
              "colors 10,20,30,255 single");
}

TEST(SceneReplayer, TheCallLogNamesEachStandardActionAndItsArguments) {
    qk::Logged_Call call;
    call.record = 13;
    call.function = "QN_Standard_Draw_DCI_Gouraud_Polytriangle";
    call.count = 3;
    call.dci_points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Stored blue first and printed red first: {3, 2, 1, 255} comes out as 1,2,3,255. The last
    // color has alpha 0 to show that alpha is printed from the data.
    call.colors = {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 0}};
    call.colors_null = false;
    EXPECT_EQ(scene::describe_call(call),
              "record 13 QN_Standard_Draw_DCI_Gouraud_Polytriangle count 3 points (1,2,3) (4,5,6) (7,8,9) "
              "colors 1,2,3,255 4,5,6,255 7,8,9,0");
    // With no record number set, the line starts with "host" instead of "record", and since no
    // points were given it prints just the integers.
    qk::Logged_Call span;
    span.function = "QN_Span_DC_Rectangle";
    span.integers = {0, 9, 1, 8};
    EXPECT_EQ(scene::describe_call(span), "host QN_Span_DC_Rectangle integers 0 9 1 8");
    // colors_null is left at its default, and the line ends in "colors null", so the first call in
    // this test has to set it to false for its colors to be listed.
    qk::Logged_Call dot;
    dot.record = 77;
    dot.function = "QN_Standard_Draw_DCI_Dot";
    dot.count = 1;
    dot.dci_points = {{5, 6, 0}};
    EXPECT_EQ(scene::describe_call(dot), "record 77 QN_Standard_Draw_DCI_Dot count 1 points (5,6,0) colors null");
}

}  // namespace
