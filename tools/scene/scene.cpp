/*
 * Turns scene locations into error text and keeps the table that ties an action's command name to
 * its record number and the form of its arguments. A Scene_Error builds its what() text through
 * format_location, so an error reads the same wherever it is thrown. find_action searches the
 * table that action_records hands out, and the entry it returns tells the caller which kind of
 * command body fits the name. The table is constant once built, so lookups need no order of calls.
 */
#include "scene.h"

namespace scene {

std::string format_location(const Location& where) {
    std::string text = where.file;
    if (where.line > 0) {
        text += ':' + std::to_string(where.line);
        if (where.column > 0) text += ':' + std::to_string(where.column);
    }
    return text;
}

// The base class is initialized before the members, so format_location reads the location before
// it is moved into where_. what() therefore carries the location prefix, while message() stays the
// bare text for callers that place it themselves.
Scene_Error::Scene_Error(Location where, const std::string& message)
    : std::runtime_error(format_location(where) + ": " + message), where_(std::move(where)), message_(message) {}

const std::vector<Action_Info>& action_records() {
    using S = Shape;
    using K = Point_Kind;
    // Built on the first call and kept until the program ends, so references and pointers into it
    // may be held. In the Points rows the name's prefix agrees with the point kind: 2d and dc take
    // Float, 2di and dci Integer, 3d Double. In rows of the other forms S::Flat and K::Integer are
    // only fillers, so test form before using shape or kind.
    static const std::vector<Action_Info> records = {
        {"2d-polytriangle", A_2D_POLYTRIANGLE, S::Flat, K::Float, Action_Info::Points},
        {"dc-polytriangle", A_DC_POLYTRIANGLE, S::Flat, K::Float, Action_Info::Points},
        {"2di-polytriangle", A_2DI_POLYTRIANGLE, S::Flat, K::Integer, Action_Info::Points},
        {"dci-polytriangle", A_DCI_POLYTRIANGLE, S::Flat, K::Integer, Action_Info::Points},
        {"3d-polytriangle", A_3D_POLYTRIANGLE, S::Flat, K::Double, Action_Info::Points},
        {"2d-colorized-polytriangle", A_2D_COLORIZED_POLYTRIANGLE, S::Colorized, K::Float, Action_Info::Points},
        {"dc-colorized-polytriangle", A_DC_COLORIZED_POLYTRIANGLE, S::Colorized, K::Float, Action_Info::Points},
        {"2di-colorized-polytriangle", A_2DI_COLORIZED_POLYTRIANGLE, S::Colorized, K::Integer, Action_Info::Points},
        {"dci-colorized-polytriangle", A_DCI_COLORIZED_POLYTRIANGLE, S::Colorized, K::Integer, Action_Info::Points},
        {"3d-colorized-polytriangle", A_3D_COLORIZED_POLYTRIANGLE, S::Colorized, K::Double, Action_Info::Points},
        {"2d-gouraud-polytriangle", A_2D_GOURAUD_POLYTRIANGLE, S::Gouraud, K::Float, Action_Info::Points},
        {"dc-gouraud-polytriangle", A_DC_GOURAUD_POLYTRIANGLE, S::Gouraud, K::Float, Action_Info::Points},
        {"2di-gouraud-polytriangle", A_2DI_GOURAUD_POLYTRIANGLE, S::Gouraud, K::Integer, Action_Info::Points},
        {"dci-gouraud-polytriangle", A_DCI_GOURAUD_POLYTRIANGLE, S::Gouraud, K::Integer, Action_Info::Points},
        {"3d-gouraud-polytriangle", A_3D_GOURAUD_POLYTRIANGLE, S::Gouraud, K::Double, Action_Info::Points},
        {"2d-textured-polytriangle", A_2D_TEXTURED_POLYTRIANGLE, S::Textured, K::Float, Action_Info::Points},
        {"dc-textured-polytriangle", A_DC_TEXTURED_POLYTRIANGLE, S::Textured, K::Float, Action_Info::Points},
        {"2di-textured-polytriangle", A_2DI_TEXTURED_POLYTRIANGLE, S::Textured, K::Integer, Action_Info::Points},
        {"dci-textured-polytriangle", A_DCI_TEXTURED_POLYTRIANGLE, S::Textured, K::Integer, Action_Info::Points},
        {"3d-textured-polytriangle", A_3D_TEXTURED_POLYTRIANGLE, S::Textured, K::Double, Action_Info::Points},
        {"2di-polyline", A_2DI_POLYLINE, S::Polyline, K::Integer, Action_Info::Points},
        {"dci-polyline", A_DCI_POLYLINE, S::Polyline, K::Integer, Action_Info::Points},
        {"3d-polyline", A_3D_POLYLINE, S::Polyline, K::Double, Action_Info::Points},
        {"2di-colorized-polyline", A_2DI_COLORIZED_POLYLINE, S::Colorized_Polyline, K::Integer, Action_Info::Points},
        {"dci-colorized-polyline", A_DCI_COLORIZED_POLYLINE, S::Colorized_Polyline, K::Integer, Action_Info::Points},
        {"3d-colorized-polyline", A_3D_COLORIZED_POLYLINE, S::Colorized_Polyline, K::Double, Action_Info::Points},
        {"2di-gouraud-polyline", A_2DI_GOURAUD_POLYLINE, S::Gouraud_Polyline, K::Integer, Action_Info::Points},
        {"dci-gouraud-polyline", A_DCI_GOURAUD_POLYLINE, S::Gouraud_Polyline, K::Integer, Action_Info::Points},
        {"3d-gouraud-polyline", A_3D_GOURAUD_POLYLINE, S::Gouraud_Polyline, K::Double, Action_Info::Points},
        {"2di-polymarker", A_2DI_POLYMARKER, S::Polymarker, K::Integer, Action_Info::Points},
        {"2d-polygon", A_2D_POLYGON, S::Polygon, K::Float, Action_Info::Points},
        {"dc-polygon", A_DC_POLYGON, S::Polygon, K::Float, Action_Info::Points},
        {"2di-polygon", A_2DI_POLYGON, S::Polygon, K::Integer, Action_Info::Points},
        {"dci-polygon", A_DCI_POLYGON, S::Polygon, K::Integer, Action_Info::Points},
        {"dci-dot", A_DCI_DOT, S::Flat, K::Integer, Action_Info::Dot_Form},
        {"dci-rgb32-image", A_DCI_RGB32_IMAGE, S::Flat, K::Integer, Action_Info::Image_Form},
        {"dci-index8-image", A_DCI_INDEX8_IMAGE, S::Flat, K::Integer, Action_Info::Image_Form},
        {"second-index8-image", A_DCI_INDEX8_IMAGE_2, S::Flat, K::Integer, Action_Info::Image_Form},
        {"write-depth-rows", A_WRITE_DEPTH_IMAGE, S::Flat, K::Integer, Action_Info::Image_Form},
        {"read-color-image", A_READ_COLOR_IMAGE, S::Flat, K::Integer, Action_Info::Read_Form},
        {"read-depth-image", A_READ_DEPTH_IMAGE, S::Flat, K::Integer, Action_Info::Read_Form},
        {"fill-clip-rectangle", A_FILL_CLIP_RECTANGLE, S::Flat, K::Integer, Action_Info::Plain_Form},
        {"clear-depth", A_CLEAR_DEPTH, S::Flat, K::Integer, Action_Info::Plain_Form},
    };
    return records;
}

// Matches the whole name, case included; should two rows ever share a name, the first would win.
const Action_Info* find_action(const std::string& name) {
    // The loop variable must stay a reference: the address returned is that of the table's own
    // row, where a copy's would dangle.
    for (const Action_Info& a : action_records())
        if (name == a.name) return &a;
    // An unknown name is an ordinary result, not an error here, so the caller must test for null
    // before using the entry.
    return nullptr;
}

}  // namespace scene
