/*
 * Checks the scene text format from both sides: what valid commands turn into, and which position
 * and message a broken one is refused with. The tests feed short texts through one wrapper around
 * the parser, then inspect the resulting command list or the Scene_Error that was thrown. Tables
 * of cases carry the repetitive checks, and the parser's own table of action records drives those
 * that must cover every record. The last tests go wider, damaging a valid scene at random and
 * parsing the examples in the format's documentation. The tests share no mutable state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "scene/parser.h"
#include "scene/png_codec.h"
#include "scene_commands.h"

namespace {

using scene::Command;
using scene::Scene_Error;

// The fixed name is what the error tests later expect at the front of each location, so changing
// it here means changing their "test.scene" strings too.
scene::Scene parse(const std::string& text) { return scene::parse_scene(text, "test.scene", ""); }

// The body of a scene's one command, by value: the scene is a temporary.
template <class T>
T only(const scene::Scene& s) {
    // These are EXPECT checks because gtest's ASSERT macros return without a value and so only
    // work in void functions. After a failure the code carries on, which is why the next lines
    // must cope with an empty list.
    EXPECT_EQ(s.commands.size(), 1u);
    const T* body = s.commands.empty() ? nullptr : std::get_if<T>(&s.commands[0].body);
    EXPECT_NE(body, nullptr);
    // The default-constructed fallback keeps a failed check from becoming a null dereference; the
    // caller's own expectations then run against an empty body. Callers bind the returned value to
    // a const reference, which keeps the temporary alive to the end of their scope.
    return body ? *body : T{};
}

// Alpha is compared too, so a color that should have defaulted to opaque does not pass with
// another alpha.
bool same(QK_RGB32 a, QK_RGB32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// --- what parses --------------------------------------------------------------------------------

TEST(SceneParser, SkipsCommentsAndBlankLinesAndKeepsEachCommandsPosition) {
    const scene::Scene s = parse("# heading\n\n   window 320 240   # trailing\n\testablish\r\n");
    // ASSERT stops the test here, since the lines below index both commands.
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].where.line, 3);
    EXPECT_EQ(s.commands[0].where.column, 4);
    EXPECT_EQ(s.commands[0].where.file, "test.scene");
    EXPECT_EQ(s.commands[1].where.line, 4);
    EXPECT_EQ(s.commands[1].where.column, 2);
    const auto& w = std::get<scene::Set_Window_Size>(s.commands[0].body);
    EXPECT_EQ(w.width, 320);
    EXPECT_EQ(w.height, 240);
    EXPECT_TRUE(std::holds_alternative<scene::Establish>(s.commands[1].body));
}

TEST(SceneParser, ColorsAreRedGreenBlueWithAlphaDefaulting) {
    const auto& opaque = only<scene::Set_Color>(parse("color 1,2,3"));
    // The expected braces run in the reverse of the text's order: the text 1,2,3 has to equal {3,
    // 2, 1, 255}, where 255 is the alpha used when the text gives none.
    EXPECT_TRUE(same(opaque.color, QK_RGB32{3, 2, 1, 255}));
    EXPECT_FALSE(opaque.index.has_value());
    const auto& indexed = only<scene::Set_Color>(parse("background 10,20,30,40 index 7"));
    EXPECT_EQ(indexed.slot, scene::Color_Slot::Pattern_Background);
    EXPECT_TRUE(same(indexed.color, QK_RGB32{30, 20, 10, 40}));
    // Comparing an optional with a plain number is true only if the optional holds a value, so
    // this also proves that the index was recorded.
    EXPECT_EQ(indexed.index, 7);
    EXPECT_EQ(only<scene::Set_Color>(parse("window-color 0,0,0")).slot, scene::Color_Slot::Window);
}

TEST(SceneParser, PointsTakeTwoOrThreeCoordinatesOfTheRecordsType) {
    // The record decides which of the point lists is filled; here it is the integer one. The
    // second point, -4,5, leaves out its third coordinate and gets 0, and an explicit plus sign as
    // in +7 is accepted.
    const auto& dci = only<scene::Primitive>(
        parse("dci-gouraud-polytriangle points 1,2,3 -4,5 6,+7 colors 1,2,3 4,5,6 7,8,9"));
    EXPECT_EQ(dci.record, A_DCI_GOURAUD_POLYTRIANGLE);
    ASSERT_EQ(dci.dci_points.size(), 3u);
    EXPECT_EQ(dci.dci_points[0].x, 1);
    EXPECT_EQ(dci.dci_points[0].z, 3);
    EXPECT_EQ(dci.dci_points[1].x, -4);
    EXPECT_EQ(dci.dci_points[1].z, 0);
    EXPECT_EQ(dci.dci_points[2].y, 7);
    ASSERT_EQ(dci.colors.size(), 3u);
    EXPECT_TRUE(same(dci.colors[2], QK_RGB32{9, 8, 7, 255}));

    // These coordinates have exact binary values, so comparing floats with == is sound. The text
    // 3e1 shows that exponents are read: 3 times 10 is 30.
    const auto& dc = only<scene::Primitive>(parse("dc-polytriangle points -1.5,2.25 3e1,0.5,7 1,1"));
    ASSERT_EQ(dc.points.size(), 3u);
    EXPECT_EQ(dc.points[0].x, -1.5f);
    EXPECT_EQ(dc.points[0].y, 2.25f);
    EXPECT_EQ(dc.points[1].x, 30.0f);
    EXPECT_EQ(dc.points[1].z, 7.0f);

    // The literal 0.3 is a double. A coordinate that had passed through float on the way would
    // differ from it in the low digits and fail this exact comparison.
    const auto& d3 = only<scene::Primitive>(parse("3d-polyline points 0.1,0.2,0.3 1,2"));
    ASSERT_EQ(d3.points_d.size(), 2u);
    EXPECT_EQ(d3.points_d[0].z, 0.3);
}

// A strip of n points has n - 2 triangles, so the four points here take two colors. A polyline of
// n points has n - 1 segments, so its three points take two as well.
TEST(SceneParser, ColorizedStripsTakeOneColorPerTriangleOrASingleOne) {
    const auto& per_triangle =
        only<scene::Primitive>(parse("dci-colorized-polytriangle points 0,0 0,9 9,0 9,9 colors 1,1,1 2,2,2"));
    EXPECT_FALSE(per_triangle.single);
    EXPECT_EQ(per_triangle.colors.size(), 2u);
    const auto& single =
        only<scene::Primitive>(parse("dci-colorized-polytriangle points 0,0 0,9 9,0 9,9 single colors 1,1,1"));
    // With 'single' given, the one color covers the entire strip and the count per triangle no
    // longer applies.
    EXPECT_TRUE(single.single);
    const auto& polyline = only<scene::Primitive>(parse("dci-colorized-polyline points 0,0 5,5 9,0 colors 1,1,1 2,2,2"));
    EXPECT_EQ(polyline.colors.size(), 2u);
}

TEST(SceneParser, TexturedStripsTakeParametersAtTheirWidthAndOptionalExtras) {
    const auto& plain = only<scene::Primitive>(parse("dci-textured-polytriangle points 0,0 9,0 0,9 params 0,0 1,0 0,1"));
    EXPECT_FALSE(plain.has_colors);
    EXPECT_FALSE(plain.has_normals);
    EXPECT_EQ(plain.parameter_width, 1);
    ASSERT_EQ(plain.parameters.size(), 3u);
    EXPECT_EQ(plain.parameters[1].p[0], 1.0f);
    // The parameter was written as the pair 1,0; the value left out at the end is filled with 0.
    EXPECT_EQ(plain.parameters[1].p[2], 0.0f);
    // Without floats the action is still handed one (zero) float a point.
    EXPECT_EQ(plain.floats, std::vector<float>(3, 0.0f));

    // Width 2 means two parameter entries a point, stored point after point, so three points need
    // 3 x 2 = 6. Entry 3 is therefore the second entry of the second point, the lone 6 in the
    // text.
    const auto& full = only<scene::Primitive>(parse(
        "dc-textured-polytriangle points 0,0 9,0 0,9 width 2 params 0,0 5 1,0 6 0,1 7 colors 1,1,1 2,2,2 3,3,3 "
        "floats 1 2 3 normals 0,0,1 0,1,0 1,0,0"));
    EXPECT_EQ(full.parameter_width, 2);
    ASSERT_EQ(full.parameters.size(), 6u);
    EXPECT_EQ(full.parameters[3].p[0], 6.0f);
    EXPECT_EQ(full.floats, (std::vector<float>{1, 2, 3}));
    ASSERT_EQ(full.normals.size(), 3u);
    EXPECT_EQ(full.normals[2].x, 1.0f);
}

TEST(SceneParser, FlagsCombineNamesAndNumbers) {
    struct Case {
        // Doubles as the trace text, so a failing case is identified by the command it parsed.
        const char* text;
        scene::State_Field field;
        // Sixty-four bits wide because one column has to hold both -2 and 4294967295, and no
        // 32-bit type covers the two.
        int64_t value;
    } cases[] = {
        {"advanced transparency strip-edges", scene::State_Field::Advanced_Options, 0x28},
        {"advanced ignore-image-alpha 0x20", scene::State_Field::Advanced_Options, 0x24},
        {"advanced none", scene::State_Field::Advanced_Options, 0},
        {"pattern-flags fill-background invert", scene::State_Field::Pattern_Flags, 3},
        {"pattern-flags 0x3", scene::State_Field::Pattern_Flags, 3},
        {"texture-flags to-host", scene::State_Field::Texture_Flags, 1},
        {"drawing-mode merge", scene::State_Field::Drawing_Mode, 20},
        {"drawing-mode normal", scene::State_Field::Drawing_Mode, 0},
        {"depth-flag off", scene::State_Field::Depth_Flag, 0},
        {"depth-flag 7", scene::State_Field::Depth_Flag, 7},
        {"face-pattern 74", scene::State_Field::Face_Pattern, 74},
        {"line-weight -2", scene::State_Field::Line_Weight, -2},
        {"marker-kind 4294967295", scene::State_Field::Marker_Kind, 4294967295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Words on one line are combined bit by bit. In the case of ignore-image-alpha with 0x20
        // the result is 0x24, so the name supplies the bit 0x04 and the number the rest; 'none'
        // gives 0.
        const auto& s = only<scene::Set_State>(parse(c.text));
        EXPECT_EQ(s.field, c.field);
        EXPECT_EQ(s.value, c.value);
    }
}

TEST(SceneParser, UserPatternRowsPackLeastSignificantBitFirst) {
    const auto& p = only<scene::Set_User_Pattern>(parse("user-pattern 100000001 010000000"));
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 2);
    // Rows are padded to whole bytes: nine columns need two bytes, of which the second uses one
    // bit.
    EXPECT_EQ(p.bytes_per_row, 2);
    // Column 0 is bit 0 of byte 0, column 8 bit 0 of byte 1.
    EXPECT_EQ(p.bits, (std::vector<uint8_t>{0x01, 0x01, 0x02, 0x00}));
    // The word none is a form of its own and must set the flag, not be read as a row of digits.
    EXPECT_TRUE(only<scene::Set_User_Pattern>(parse("user-pattern none")).none);
}

TEST(SceneParser, OptionsKeepTheirDisplayNameAndValueWords) {
    // Values stay as words with their positions, and are not converted to numbers at this stage.
    // That is why 0x3 is expected back as written. Columns count the quotes too: the closing quote
    // is at 39, so the values 1, 2 and 0x3 start at 41, 43 and 45.
    const auto& o = only<scene::Set_Option>(parse("option \"Merge Control Background Color\" 1 2 0x3  # comment"));
    EXPECT_EQ(o.name, "Merge Control Background Color");
    ASSERT_EQ(o.values.size(), 3u);
    EXPECT_EQ(o.values[2].text, "0x3");
    EXPECT_EQ(o.values[2].column, 45);
    EXPECT_EQ(only<scene::Set_Option>(parse("option Margin 4")).name, "Margin");
    // With the C++ escapes removed, the scene text is option "a \"b\" \\" on. The parser then
    // resolves its own two escapes, a quote and a backslash.
    EXPECT_EQ(only<scene::Set_Option>(parse("option \"a \\\"b\\\" \\\\\" on")).name, "a \"b\" \\");
}

TEST(SceneParser, UpdateTakesTheWholeWindowOrARectangle) {
    EXPECT_TRUE(only<scene::Update>(parse("update")).whole_window);
    // The four numbers fill the rectangle from xmin, the first, to ymax, the last.
    const auto& u = only<scene::Update>(parse("update 1 2 3 4"));
    EXPECT_FALSE(u.whole_window);
    EXPECT_EQ(u.rectangle.xmin, 1);
    EXPECT_EQ(u.rectangle.ymax, 4);
}

TEST(SceneParser, ImagesTakeExactlyTheirRectanglesPixels) {
    // Both corners belong to the rectangle and the start is the top row, so its y is the larger
    // one. From 0,1 to 1,0 the size is (1 - 0 + 1) x (1 - 0 + 1), which makes four pixels.
    const auto& listed = only<scene::Image_Write>(parse("dci-rgb32-image start 0,1,5 end 1,0,9 pixels 1,0,0 2,0,0 3,0,0 4,0,0"));
    EXPECT_EQ(listed.record, A_DCI_RGB32_IMAGE);
    EXPECT_EQ(listed.start.z, 5);
    ASSERT_EQ(listed.rgb32.size(), 4u);
    EXPECT_EQ(listed.rgb32[3].r, 4);
    // The rectangle is 4 wide and 2 high. Cells two pixels high span both rows, so the second row
    // repeats the first.
    const auto& board = only<scene::Image_Write>(parse("dci-rgb32-image start 0,1 end 3,0 checkerboard 2 9,9,9 1,1,1"));
    ASSERT_EQ(board.rgb32.size(), 8u);
    // Cells of 2 x 2 starting with the first color at the top left.
    const int expected_first[8] = {1, 1, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(board.rgb32[std::size_t(i)].r == 9, expected_first[i] == 1) << i;
    // The fill value is the largest that 16 bits hold, repeated over 3 x 3 = 9 entries.
    const auto& filled = only<scene::Image_Write>(parse("write-depth-rows start 0,2 end 2,0 fill 65535"));
    EXPECT_EQ(filled.depth16, std::vector<uint16_t>(9, 65535));
    EXPECT_EQ(only<scene::Image_Write>(parse("second-index8-image start 0,0 end 1,0 indices 4 5")).record,
              A_DCI_INDEX8_IMAGE_2);
}

TEST(SceneParser, FileNamesAreResolvedAgainstTheScenesDirectory) {
    // The third argument is the directory that relative names are joined to; an absolute name must
    // come through unchanged.
    const scene::Scene s = scene::parse_scene("material texture wood.png\nmaterial texture /abs/x.png", "d/s.scene", "d");
    EXPECT_EQ(std::get<scene::Set_Material>(s.commands[0].body).path, "d/wood.png");
    EXPECT_EQ(std::get<scene::Set_Material>(s.commands[1].body).path, "/abs/x.png");
    EXPECT_EQ(scene::directory_of("a/b/c.scene"), "a/b");
    EXPECT_EQ(scene::directory_of("c.scene"), "");
}

// Every record that establish can install has a command, and no other.
TEST(SceneParser, EveryActionRecordOfEstablishsTableHasACommand) {
    // Kept by hand, apart from the parser's table, so that an entry added to or lost from the
    // table shows up as a difference. A record that gains a command has to be entered here as
    // well.
    const std::set<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 20, 21, 22, 23,
                                    24, 27, 28, 29, 32, 33, 34, 37, 38, 39, 52, 62, 63, 64, 65, 77, 87, 91, 93,
                                    97, 101, 103, 104, 105};
    std::set<int> named;
    for (const scene::Action_Info& a : scene::action_records()) {
        // The second half of insert's result is false for a number already present, which catches
        // two table entries for the same record.
        EXPECT_TRUE(named.insert(a.record).second) << a.name;
        // Compares addresses, not contents: the lookup has to return this very entry. Two entries
        // sharing a name would fail too, because one lookup cannot return both.
        EXPECT_EQ(scene::find_action(a.name), &a);
    }
    EXPECT_EQ(named, expected);
}

// A host may send a strip or a polyline of any count from one point, and a
// scene replays it: a colorized one without a triangle (segment) to color
// takes no colors, or a single one.
TEST(SceneParser, StripsAndPolylinesTakeAnyCountFromOnePoint) {
    struct Case {
        const char* text;
        // Counts points whatever their coordinate type, as the cases mix records that use
        // different types.
        std::size_t points;
        bool has_colors;
        std::size_t colors;
    } cases[] = {
        {"dci-polytriangle points 1,1", 1, false, 0},
        {"dc-polytriangle points 1,1 2,2", 2, false, 0},
        {"2d-colorized-polytriangle points 1,1", 1, false, 0},
        {"dci-colorized-polytriangle points 1,1 2,2", 2, false, 0},
        {"dci-colorized-polytriangle points 1,1 2,2 single colors 1,2,3", 2, true, 1},
        {"2di-gouraud-polytriangle points 1,1 colors 1,2,3", 1, true, 1},
        {"3d-gouraud-polytriangle points 1,1 2,2 colors 1,2,3 4,5,6", 2, true, 2},
        {"dci-textured-polytriangle points 1,1 2,2 params 0,0 1,1", 2, false, 0},
        {"dci-polyline points 1,1", 1, false, 0},
        {"2di-colorized-polyline points 1,1", 1, false, 0},
        {"dci-colorized-polyline points 1,1 single colors 1,2,3", 1, true, 1},
        {"3d-gouraud-polyline points 1,1 colors 1,2,3", 1, true, 1},
        {"2di-polymarker points 1,1", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = only<scene::Primitive>(parse(c.text));
        // Adding the three lists spares the table a column for the coordinate type, and it also
        // fails if points were stored in more than one list.
        EXPECT_EQ(p.points.size() + p.dci_points.size() + p.points_d.size(), c.points);
        // Checked apart from the count, so that a strip with no triangle to color is recorded as
        // having no colors.
        EXPECT_EQ(p.has_colors, c.has_colors);
        EXPECT_EQ(p.colors.size(), c.colors);
    }
}

// What an editor may put first: the mark is skipped and columns count
// from after it.
TEST(SceneParser, AByteOrderMarkAtTheStartIsSkipped) {
    const scene::Scene s = parse("\xEF\xBB\xBF" "window 8 8\nestablish");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].name, "window");
    EXPECT_EQ(s.commands[0].where.column, 1);
    try {
        // The x is the tenth character after the mark. Had the three bytes of the mark been
        // counted, the column would come out as 13.
        parse("\xEF\xBB\xBF" "window 8 x");
        ADD_FAILURE() << "no error";
    } catch (const Scene_Error& e) {
        EXPECT_EQ(std::string(e.what()), "test.scene:1:10: window: malformed window height 'x'");
    }
    // Only at the start: elsewhere it is text like any other.
    EXPECT_THROW(parse("window 8 8\n\xEF\xBB\xBF" "establish"), Scene_Error);
}

TEST(SceneParser, EveryActionCommandParsesInItsForm) {
    for (const scene::Action_Info& a : scene::action_records()) {
        // The text is built from the table entry itself, so a record added to the table is tried
        // here without a new case.
        const std::string line = scene_test::action_command(a, 3, " format 7");
        SCOPED_TRACE(line);
        const scene::Scene s = parse(line);
        ASSERT_EQ(s.commands.size(), 1u);
        EXPECT_EQ(s.commands[0].name, a.name);
    }
}

// --- what does not parse ------------------------------------------------------------------------

// Each case marks where its error lies: the first character of the n-th
// occurrence of a marker in the text, or (no marker) the end of the line.
TEST(SceneParser, ErrorsNameTheLineColumnAndWhatIsWrong) {
    // A wrong count is reported at the section's keyword, while something missing is reported at
    // the end of the line. Several cases sit just past a limit: a 6 x 6 x 6 cube has 216 colors,
    // and starting at index 41 it would end at 41 + 216 - 1 = 256, one past the last index.
    struct Case {
        // A std::string and not a char pointer, because one case contains a NUL as its thirteenth
        // character, and a pointer would lose it.
        std::string text;
        int line;
        // Null selects the end of the line. A marker that begins with NUL stands for the NUL
        // character itself.
        const char* marker;
        // Counts from 1 and matches inside words too: in "window 10 0" the faulty 0 is the second
        // one, since the first belongs to the 10. Not used without a marker.
        int occurrence;
        // The message without its location, which is checked separately and joined on for the
        // comparison with what().
        const char* message;
    } cases[] = {
        {"windoww 10 10", 1, "windoww", 1, "unknown command 'windoww' (did you mean 'window'?)"},
        {"window 16385 10", 1, "16385", 1, "window: window width 16385 is out of range (1 to 16384)"},
        {"window 10 0", 1, "0", 2, "window: window height 0 is out of range (1 to 16384)"},
        {"window 10", 1, nullptr, 0, "window: expected window height"},
        {"window 10 10 10", 1, "10", 3, "window: unexpected '10'"},
        {"window 1O 10", 1, "1O", 1, "window: malformed window width '1O'"},
        {"\n\n  dci-polygon points 1,1 2,2", 3, "points", 1, "dci-polygon: a polygon needs at least 3 points, got 2"},
        {"dci-colorized-polyline points 1,1 colors 1,2,3", 1, "colors", 1,
         "dci-colorized-polyline: 1 point needs no colors, got 1"},
        {"dci-colorized-polytriangle points 1,1 2,2 colors 1,2,3", 1, "colors", 1,
         "dci-colorized-polytriangle: 2 points need no colors, got 1"},
        {"dci-colorized-polytriangle points 1,1 single", 1, nullptr, 0, "dci-colorized-polytriangle: expected 'colors'"},
        {"dci-gouraud-polyline points 1,1 colors 1,2,3 4,5,6", 1, "colors", 1,
         "dci-gouraud-polyline: 1 point needs 1 color, got 2"},
        {"dci-textured-polytriangle points 0,0 params 0,0 floats 1 2", 1, "floats", 1,
         "dci-textured-polytriangle: 1 point needs 1 float, got 2"},
        {"dci-gouraud-polytriangle points 1,1 2,2 3,1 colors 1,2,3 1,2,3", 1, "colors", 1,
         "dci-gouraud-polytriangle: 3 points need 3 colors, got 2"},
        {"dci-colorized-polytriangle points 1,1 2,2 3,1 4,4 colors 1,1,1 2,2,2 3,3,3", 1, "colors", 1,
         "dci-colorized-polytriangle: 4 points need 2 colors, got 3"},
        {"dci-colorized-polytriangle points 1,1 2,2 3,1 colors 1,1,1 2,2,2 single", 1, "colors", 1,
         "dci-colorized-polytriangle: 3 points with 'single' need a single color, got 2"},
        {"dci-gouraud-polytriangle points 1,1 2,2 3,1", 1, nullptr, 0, "dci-gouraud-polytriangle: expected 'colors'"},
        {"dci-textured-polytriangle points 0,0 1,0 0,1 params 0,0 1,0", 1, "params", 1,
         "dci-textured-polytriangle: 3 points at width 1 need 3 params, got 2"},
        {"dci-polytriangle points 1,1 2,2 3,3 bogus", 1, "bogus", 1,
         "dci-polytriangle: unknown section 'bogus' (expected points)"},
        {"dci-polytriangle points 1,1 2,2 3,3 single", 1, "single", 1,
         "dci-polytriangle: unknown section 'single' (expected points)"},
        {"dci-polytriangle points 1,1 points 2,2", 1, "points", 2, "dci-polytriangle: 'points' given twice"},
        {"dci-polytriangle", 1, nullptr, 0, "dci-polytriangle: expected 'points'"},
        {"dci-polytriangle points", 1, nullptr, 0, "dci-polytriangle: expected values after 'points'"},
        {"color 256,0,0", 1, "256", 1, "color: color channel '256' is not a number from 0 to 255"},
        {"color 1,2", 1, "1,2", 1, "color: expected a color r,g,b or r,g,b,a, got '1,2'"},
        {"dci-dot 1.5,2", 1, "1.5", 1, "dci-dot: malformed coordinate '1.5'"},
        {"dci-dot 1,2,3,4", 1, "1,2", 1, "dci-dot: expected a point x,y or x,y,z, got '1,2,3,4'"},
        {"dc-polytriangle points 1e39,0 0,0 1,1", 1, "1e39", 1, "dc-polytriangle: coordinate '1e39' is out of range"},
        {"dc-polytriangle points nan,0 0,0 1,1", 1, "nan", 1,
         "dc-polytriangle: coordinate 'nan' is NaN: a scene takes finite numbers only"},
        {"dc-polytriangle points 0,0 0,-Inf 1,1", 1, "0,-Inf", 1,
         "dc-polytriangle: coordinate '-Inf' is infinite: a scene takes finite numbers only"},
        {"3d-polyline points 0,0,infinity 1,1", 1, "0,0,inf", 1,
         "3d-polyline: coordinate 'infinity' is infinite: a scene takes finite numbers only"},
        {"dci-textured-polytriangle points 0,0 params NAN", 1, "NAN", 1,
         "dci-textured-polytriangle: coordinate 'NAN' is NaN: a scene takes finite numbers only"},
        {"dci-textured-polytriangle points 0,0 params 0 floats inf", 1, "inf", 1,
         "dci-textured-polytriangle: float 'inf' is infinite: a scene takes finite numbers only"},
        {"lighting shininess nan(1)", 1, "nan", 1,
         "lighting: shininess 'nan(1)' is NaN: a scene takes finite numbers only"},
        {"window nan 8", 1, "nan", 1, "window: window width 'nan' is NaN: a scene takes finite numbers only"},
        {"dci-polytriangle points 0,0 inf,1", 1, "inf", 1,
         "dci-polytriangle: coordinate 'inf' is infinite: a scene takes finite numbers only"},
        {"dci-polytriangle points 99999999999,0 0,0 1,1", 1, "999", 1,
         "dci-polytriangle: coordinate '99999999999' is out of range"},
        {"dci-polytriangle points 1,,2 0,0 1,1", 1, "1,,2", 1, "dci-polytriangle: malformed coordinate ''"},
        {"option \"Use Mask\"", 1, nullptr, 0, "option: expected a value for 'Use Mask'"},
        {"option Margin 1 2", 1, "2", 1, "option: expected one value or three, got 2"},
        {"\"quoted", 1, "\"", 1, "quoted text is not closed"},
        {"option \"a\\n\" 1", 1, "\\", 1, "unknown escape in quoted text (use \\\" or \\\\)"},
        {"option \"a\"b 1", 1, "b", 1, "expected a space after quoted text"},
        {"opt\"ion", 1, "\"", 1, "unexpected quote inside a word"},
        {"123 4", 1, "123", 1, "expected a command, got '123'"},
        {"palette cube 7 7 7 0", 1, "cube", 1, "palette: a cube of 343 colors does not fit 256 entries"},
        {"palette entry 255 1,1,1 2,2,2", 1, "2,2,2", 1, "palette: entries run past index 255"},
        {"palette cube 6 6 6 41", 1, "41", 1, "palette: a cube of 216 colors from index 41 runs past index 255"},
        {"palette cube 1 1 2 255", 1, "255", 1, "palette: a cube of 2 colors from index 255 runs past index 255"},
        {"palette sepia", 1, "sepia", 1, "palette: expected cube, entry or no-cube, got 'sepia'"},
        {"dci-rgb32-image start 0,1 end 1,0 pixels 1,2,3", 1, "pixels", 1,
         "dci-rgb32-image: 2 x 2 needs 4 pixels, got 1"},
        {"dci-rgb32-image start 5,0 end 1,0 fill 1,2,3", 1, "start", 1,
         "dci-rgb32-image: the end lies left of the start"},
        {"dci-rgb32-image start 0,0 end 0,1 fill 1,2,3", 1, "start", 1,
         "dci-rgb32-image: the end lies above the start (the start is the top row)"},
        {"dci-rgb32-image start 0,9999 end 9999,0 fill 1,2,3", 1, "start", 1,
         "dci-rgb32-image: 10000 x 10000 pixels is more than 16777216"},
        {"dci-index8-image start 0,0 end 0,0 indices 256", 1, "256", 1,
         "dci-index8-image: index 256 is out of range (0 to 255)"},
        {"dci-index8-image start 0,0 end 0,0 png x.png", 1, "png", 1,
         "dci-index8-image: expected 'indices', 'fill', got 'png'"},
        {"material texture", 1, nullptr, 0, "material: expected a PNG file name"},
        {"material modulate", 1, "material", 1, "material: u-mode, v-mode, modulate and host-only need a texture"},
        {"material checkerboard 0 4 1 1,1,1 2,2,2", 1, "0", 1, "material: texture width 0 is out of range (1 to 4096)"},
        {"user-pattern 101 10", 1, "10", 2, "user-pattern: every row must have 3 columns, this has 2"},
        {"user-pattern 102", 1, "102", 1, "user-pattern: rows are made of 0 and 1, got '102'"},
        {std::string("window 10 10\0", 13), 1, "\0", 1, "NUL byte in scene text"},
        {"zbuffer-test 2147483648", 1, "2147483648", 1,
         "zbuffer-test: depth test mode 2147483648 is out of range (-2147483648 to 2147483647)"},
        {"zbuffer-write 256", 1, "256", 1, "zbuffer-write: value 256 is out of range (0 to 255)"},
        {"pattern-flags sparkle", 1, "sparkle", 1,
         "pattern-flags: unknown flag 'sparkle' (known: none, fill-background, invert)"},
        {"lighting glow 1", 1, "glow", 1,
         "lighting: unknown term 'glow' (known: ambient, diffuse, direction, highlight, shininess, off)"},
        {"lighting ambient 1,1", 1, "1,1", 1, "lighting: expected three numbers a,b,c, got '1,1'"},
        {"clip 0 10 0", 1, nullptr, 0, "clip: expected ymax"},
        {"origin 16777217 0", 1, "16777217", 1, "origin: origin x 16777217 is out of range (-16777216 to 16777216)"},
        {"complex-clip contour 0,0 1,1", 1, "contour", 1, "complex-clip: a contour needs at least 3 points, got 2"},
        {"complex-clip contour 0,0 1,1 2,2 contour", 1, nullptr, 0, "complex-clip: expected values after 'contour'"},
        {"2dl-polytriangle points 0,0 1,1 2,2", 1, "2dl", 1,
         "unknown command '2dl-polytriangle' (did you mean '2d-polytriangle'?)"},
        {"\"window\" 1 1", 1, "\"", 1, "expected a command, got 'window'"},
        {"complex-clip 0,0 1,1 2,2", 1, "0,0", 1, "complex-clip: expected 'contour' or 'none', got '0,0'"},
        {"read-color-image 0,20000 20000,0", 1, "read", 1, "read-color-image: a rectangle larger than 16384 a side"},
        {"dci-polytriangle points 1,1 2,2 3,3\nwindow 0 1", 2, "0", 1,
         "window: window width 0 is out of range (1 to 16384)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t line_start = 0;
        for (int l = 1; l < c.line; ++l) line_start = c.text.find('\n', line_start) + 1;
        int column;
        if (c.marker) {
            // Building a string from a pointer to NUL would give an empty marker, which matches
            // anywhere, so that case gets a string of one NUL character.
            const std::string marker = *c.marker ? std::string(c.marker) : std::string(1, '\0');
            std::size_t at = line_start - 1;
            for (int k = 0; k < c.occurrence; ++k) at = c.text.find(marker, at + 1);
            ASSERT_NE(at, std::string::npos);
            // Turns the offset into a column counted from 1. For the polygon case the marker is at
            // offset 16 and its line starts at 2, which gives column 15.
            column = int(at - line_start) + 1;
        } else {
            const std::size_t line_end = c.text.find('\n', line_start);
            // One past the line's last character: "window 10" has nine characters, so the missing
            // height is reported at column 10. A last line without a newline ends with the text.
            column = int((line_end == std::string::npos ? c.text.size() : line_end) - line_start) + 1;
        }
        try {
            parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Scene_Error& e) {
            EXPECT_EQ(e.where().file, "test.scene");
            EXPECT_EQ(e.where().line, c.line);
            EXPECT_EQ(e.where().column, column);
            EXPECT_EQ(e.message(), c.message);
            // Pins the complete form of file, line, column and message, such as test.scene:1:8: in
            // front of the message for a window width of 16385.
            EXPECT_EQ(std::string(e.what()),
                      "test.scene:" + std::to_string(c.line) + ":" + std::to_string(column) + ": " + c.message);
        }
    }
}

TEST(SceneParser, AMissingFileIsAnErrorOfTheFileAsAWhole) {
    try {
        scene::load_scene("no/such/scene.txt");
        ADD_FAILURE() << "no error";
    } catch (const Scene_Error& e) {
        EXPECT_EQ(e.where().line, 0);
        // The path once: the location names it.
        EXPECT_EQ(std::string(e.what()).rfind("no/such/scene.txt: cannot open the scene: ", 0), 0u) << e.what();
    }
}

TEST(SceneParser, ListsLongerThanTheCapAreRefused) {
    std::string line = "2di-polymarker points";
    // The <= is deliberate: it writes one entry more than the cap, the smallest list that has to
    // be refused.
    for (std::size_t i = 0; i <= scene::kMaxListLength; ++i) line += " 1,1";
    try {
        parse(line);
        ADD_FAILURE() << "no error";
    } catch (const Scene_Error& e) {
        // The number is spelled out, so a change to kMaxListLength has to be made here too.
        EXPECT_EQ(e.message(), "2di-polymarker: more than 1048576 entries after 'points'");
    }
}

// Damaged scenes end in an error or a scene, never in a crash: the
// sanitizer leg runs this too.
TEST(SceneParser, RandomDamageToAValidSceneNeverCrashes) {
    // Mixes commands of many kinds, so that random edits reach many branches of the parser. It
    // must itself be a valid scene.
    const std::string valid =
        "window 64 48\ncolor-system 1\noption \"Use Mask\" on\nestablish\ncolor 1,2,3 index 4\n"
        "complex-clip contour 0,0 9,0 9,9\ndci-gouraud-polytriangle points 1,1,1 2,9 9,1 colors 1,2,3 4,5,6 7,8,9\n"
        "dci-textured-polytriangle points 0,0 9,0 0,9 width 2 params 0,0 5 1,0 6 0,1 7 floats 1 2 3\n"
        "dci-rgb32-image start 0,1 end 1,0 pixels 1,0,0 2,0,0 3,0,0 4,0,0\nuser-pattern 0110 1001\n"
        "lighting ambient 1,1,1 shininess 3\nmaterial checkerboard 4 4 1 1,1,1 2,2,2 u-mode 0\n";
    const std::string alphabet = " \t\n#\",.-+0123456789eEx:abcdefghijklmnopqrstuvwxyz\\\0\xff";
    // The fixed seed gives the same 3000 texts on each run, so a failure can be reproduced. Plain
    // remainders are used because the results of the standard distributions differ between
    // libraries.
    std::mt19937 random(12345);
    int parsed = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        // Between 1 and 8 edits a round: few enough that some texts still parse, many enough that
        // others do not.
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The + 1 lets the position equal the length, which is how an insertion can append. It
            // also keeps the divisor from being zero.
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
            case 0: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            case 1:
                // Removes one to four characters; erase stops at the end of the string when fewer
                // are left.
                if (at < text.size()) text.erase(at, 1 + random() % 4);
                break;
            default:
                // The guard matters here: at the length itself, text[at] is the string's
                // terminator, which must not be overwritten.
                if (at < text.size()) text[at] = alphabet[random() % alphabet.size()];
                break;
            }
        }
        // Scene_Error is the one exception the parser may throw. Any other type passes this
        // handler and fails the test.
        try {
            parse(text);
            ++parsed;
        } catch (const Scene_Error& e) {
            // Errors from parsing text must name a real line; 0 is what a file that cannot be
            // opened reports.
            EXPECT_GT(e.where().line, 0);
            EXPECT_FALSE(e.message().empty());
            ++refused;
        }
    }
    // Both outcomes have to occur, or the loop would have exercised only one side of the parser.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

// The format's documentation shows one example per command: each must be a
// scene the parser takes, and together they must name every command.
TEST(SceneParser, EveryExampleOfTheFormatsDocumentationParses) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Stops the test on failure, as an empty document would only add a long list of commands
    // without examples.
    ASSERT_TRUE(scene::png_codec::read_file(QDV_SCENE_FORMAT_DOC, &bytes, 1 << 20, &error)) << error;
    const std::string doc(bytes.begin(), bytes.end());
    // Collects names from examples that parsed. An example that is refused adds nothing, so its
    // command may be reported a second time at the end as having none.
    std::set<std::string> shown;
    // Catches the error itself, so one bad example is reported and the scan goes on to the next.
    auto check = [&](const std::string& example, int line) {
        SCOPED_TRACE("documentation line " + std::to_string(line) + ": " + example);
        try {
            const scene::Scene s = scene::parse_scene(example, "doc", "");
            for (const Command& c : s.commands) shown.insert(c.name);
        } catch (const Scene_Error& e) {
            ADD_FAILURE() << e.what();
        }
    };
    std::size_t start = 0;
    // A negative column means that no table header with an "example" cell is in force.
    int line_number = 0, example_column = -1;
    bool in_code = false;
    std::string code;
    while (start < doc.size()) {
        std::size_t end = doc.find('\n', start);
        // A last line without a newline ends at the end of the text; start then moves beyond the
        // size and the loop stops.
        if (end == std::string::npos) end = doc.size();
        const std::string line = doc.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // A line beginning with three backticks opens or closes a block, whatever follows them.
        // The block is checked at the closing one, so the trace shows the number of that line.
        if (line.rfind("```", 0) == 0) {
            if (in_code) check(code, line_number);
            in_code = !in_code;
            code.clear();
            continue;
        }
        if (in_code) {
            // Lines are gathered and parsed together, since a block is one scene. Line numbers
            // inside an error count from the block's first line.
            code += line + "\n";
            continue;
        }
        if (line.empty() || line[0] != '|') {
            // A line outside a table ends it, so the next table has to name its example column
            // again.
            example_column = -1;
            continue;
        }
        std::vector<std::string> cells;
        // Starts after the leading bar and takes what lies before each following bar: "| a | b |"
        // yields a and b. Every bar separates cells, so an example in a table cannot contain one.
        for (std::size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
            std::string cell = line.substr(at, bar - at);
            // For a cell of blanks the first search finds nothing and everything is erased; the
            // second then gives npos, and npos + 1 wraps to 0, which is valid on the empty string.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        // Until an "example" cell is found, each row is treated as a possible header and never as
        // an example. A table without such a column is therefore passed over.
        if (example_column < 0) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == "example") example_column = int(i);
            continue;
        }
        // Rows may have fewer cells than the header.
        if (std::size_t(example_column) >= cells.size()) continue;
        const std::string& cell = cells[std::size_t(example_column)];
        // Only text in backticks counts as an example, which also skips the row of dashes under
        // the header. The cell `update` is eight characters long, and dropping the first and last
        // leaves six.
        if (cell.size() > 2 && cell.front() == '`' && cell.back() == '`')
            check(cell.substr(1, cell.size() - 2), line_number);
    }
    // Commands that are not action records are listed by hand, so a new one has to be added here
    // before a missing example is noticed.
    for (const char* name :
         {"window", "origin", "color-system", "buffer-depth", "alpha-blending", "local-coordinates", "palette",
          "option", "zbuffer-write", "zbuffer-test", "establish", "update", "color", "background", "window-color",
          "clip", "clip-shift", "complex-clip", "depth-flag", "line-pattern", "line-weight", "face-pattern",
          "user-pattern", "depth-offset", "pattern-origin", "pattern-flags", "drawing-mode", "texture-flags",
          "lighting-mode", "advanced", "marker-kind", "lighting", "material"})
        EXPECT_TRUE(shown.count(name)) << name << " has no example";
    // Action commands come from the parser's table, so a new record needs an example in the
    // documentation before this passes.
    for (const scene::Action_Info& a : scene::action_records()) EXPECT_TRUE(shown.count(a.name)) << a.name << " has no example";
}

}  // namespace
