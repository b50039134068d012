// A scene: what a host application would do with a renderer, one command a
// line. The parser (parser.h) turns text into commands; the replayer
// (replayer.h) carries them out on a window.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "material.h"
#include "quarrowkit.h"

namespace scene {

struct Location {
    std::string file;
    int line = 0;    // 1-based; 0 for the file as a whole
    int column = 0;  // 1-based byte column; 0 for the whole line
};

// "file:line:column: message" (line and column left out when 0).
std::string format_location(const Location& where);

class Scene_Error : public std::runtime_error {
public:
    Scene_Error(Location where, const std::string& message);
    const Location& where() const { return where_; }
    const std::string& message() const { return message_; }

private:
    Location where_;
    std::string message_;
};

// Bounds that keep any input from asking for absurd memory.
constexpr int32_t kMaxWindowSide = 16384;
constexpr std::size_t kMaxListLength = std::size_t(1) << 20;
constexpr int64_t kMaxImagePixels = int64_t(1) << 24;
constexpr int32_t kMaxOriginMagnitude = 1 << 24;
constexpr int32_t kMaxTextureSide = 4096;
constexpr int32_t kMaxUserPatternSide = 256;
constexpr int32_t kMaxParameterWidth = 16;
constexpr std::size_t kMaxSceneBytes = std::size_t(64) << 20;

// --- renderer options ---------------------------------------------------------------------
struct Set_Window_Size { int32_t width, height; };
struct Set_Window_Origin { int32_t x, y; };
struct Set_Color_System { int32_t value; };
struct Set_Buffer_Depth { int32_t value; };
struct Set_Alpha_Blending { bool value; };
struct Set_Local_Coordinates { bool value; };
struct Palette_Cube { QK_Int_RGB levels; int32_t base; };
struct Palette_Entries { int32_t first; std::vector<QK_RGB32> colors; };
struct Palette_Drop_Cube {};

// --- driver options ------------------------------------------------------------------------
// A value word as written; its meaning follows the option's kind, known only
// once the driver has registered its options.
struct Option_Word {
    std::string text;
    int column;
};
struct Set_Option { std::string name; std::vector<Option_Word> values; };
struct Set_ZBuffer_Write { uint8_t value; };
struct Set_ZBuffer_Test { int32_t mode; };

// --- control -------------------------------------------------------------------------------
struct Establish {};
struct Update { bool whole_window; QK_Int_Rectangle rectangle; };

// --- rendition state -----------------------------------------------------------------------
enum class Color_Slot { Drawing, Pattern_Background, Window };
struct Set_Color { Color_Slot slot; QK_RGB32 color; std::optional<uint8_t> index; };
struct Set_Clip { bool follow_window; QK_Int_Rectangle rectangle; };
struct Set_Clip_Shift { int32_t x, y; };
struct Set_Complex_Clip { std::vector<std::vector<QK_Point>> contours; };  // none when empty

enum class State_Field {
    Depth_Flag, Line_Pattern, Line_Weight, Face_Pattern, Depth_Offset, Drawing_Mode, Pattern_Flags,
    Texture_Flags, Lighting_Mode, Advanced_Options, Marker_Kind,
};
struct Set_State { State_Field field; int64_t value; };
struct Set_Pattern_Origin { int32_t x, y; };
// Row r of the pattern is bits[r * bytes_per_row ...]; column c is bit (c & 7)
// of byte c >> 3, a set bit selecting the pattern background.
struct Set_User_Pattern { bool none; int32_t width, height, bytes_per_row; std::vector<uint8_t> bits; };
struct Set_Lighting { bool off; QK_Lighting lighting; };

enum class Texture_Source { None, Png_File, Checkerboard };
struct Set_Material {
    bool none = false;
    float values[3] = {1.0f, 1.0f, 1.0f};
    Texture_Source source = Texture_Source::None;
    std::string path;  // resolved against the scene file's directory
    int path_column = 0;
    int32_t width = 0, height = 0, cell = 0;  // checkerboard
    QK_RGB32 first{}, second{};
    int32_t u_mode = 2, v_mode = 2;
    bool modulate = false, host_only = false;
};

// --- action records ------------------------------------------------------------------------
enum class Point_Kind { Float, Integer, Double };
enum class Shape { Flat, Colorized, Gouraud, Textured, Polyline, Colorized_Polyline, Gouraud_Polyline,
                   Polymarker, Polygon };

// Strips, polylines, polymarkers and polygons: the point list and its extras.
struct Primitive {
    int record;
    Shape shape;
    Point_Kind kind;
    std::vector<QK_Point> points;        // Float
    std::vector<QK_DCI_Point> dci_points;  // Integer
    std::vector<QK_Point_D> points_d;    // Double
    bool has_colors = false;
    std::vector<QK_RGB32> colors;
    bool single = false;
    std::vector<QK_Parameter> parameters;
    int32_t parameter_width = 1;
    std::vector<float> floats;
    bool has_normals = false;
    std::vector<QK_Vector> normals;
};

struct Dot { QK_DCI_Point point; bool has_color; QK_RGB32 color; };

enum class Pixel_Kind { Rgb32, Index8, Depth16 };
struct Image_Write {
    int record;
    Pixel_Kind kind;
    QK_DCI_Point start, end;
    std::vector<QK_RGB32> rgb32;
    std::vector<uint8_t> index8;
    std::vector<uint16_t> depth16;
    std::string png_path;  // RGB32 pixels from a PNG file of the rectangle's size
    int png_column = 0;
};

struct Read_Back { int record; QK_DCI_Point first, second; int32_t format; };
struct Rendition_Only { int record; };

using Command_Body =
    std::variant<Set_Window_Size, Set_Window_Origin, Set_Color_System, Set_Buffer_Depth, Set_Alpha_Blending,
                 Set_Local_Coordinates, Palette_Cube, Palette_Entries, Palette_Drop_Cube, Set_Option,
                 Set_ZBuffer_Write, Set_ZBuffer_Test, Establish, Update, Set_Color, Set_Clip, Set_Clip_Shift,
                 Set_Complex_Clip, Set_State, Set_Pattern_Origin, Set_User_Pattern, Set_Lighting, Set_Material,
                 Primitive, Dot, Image_Write, Read_Back, Rendition_Only>;

struct Command {
    Location where;  // the command word
    std::string name;
    Command_Body body;
};

struct Scene {
    std::string file;
    std::vector<Command> commands;
};

// The action records a scene can call, by command name.
struct Action_Info {
    const char* name;
    int record;
    Shape shape;       // for point actions
    Point_Kind kind;   // for point actions
    enum Form { Points, Dot_Form, Image_Form, Read_Form, Plain_Form } form;
};
const std::vector<Action_Info>& action_records();
const Action_Info* find_action(const std::string& name);

}  // namespace scene
