// What the scene parser and replayer tests share: one command line for each
// action, in the form its record takes.
#pragma once

#include <string>

#include "quarrowkit.h"
#include "scene/parser.h"

namespace scene_test {

// The action's name with arguments that parse: for a strip, polyline or
// polygon the first `points` (3 or 4) corners of a small square with as many
// colors and parameters as its shape wants; a one-pixel image; for a read,
// two corners and then `read_tail`.
inline std::string action_command(const scene::Action_Info& a, int points, const std::string& read_tail) {
    static const char* const corners[] = {"0,0", "0,5", "5,0", "5,5"};
    static const char* const texels[] = {"0,0", "0,1", "1,0", "1,1"};
    auto list = [points](const char* const* items) {
        std::string s;
        for (int k = 0; k < points; ++k) (s += ' ') += items[k];
        return s;
    };
    std::string line = a.name;
    switch (a.form) {
    case scene::Action_Info::Points:
        line += " points" + list(corners);
        if (a.shape == scene::Shape::Colorized || a.shape == scene::Shape::Colorized_Polyline)
            line += " single colors 1,2,3";
        if (a.shape == scene::Shape::Gouraud || a.shape == scene::Shape::Gouraud_Polyline) {
            line += " colors";
            for (int k = 0; k < points; ++k) line += " 1,2,3";
        }
        if (a.shape == scene::Shape::Textured) line += " params" + list(texels);
        break;
    case scene::Action_Info::Dot_Form: line += " 1,2,3"; break;
    case scene::Action_Info::Image_Form:
        line += " start 0,0 end 0,0 fill ";
        line += a.record == A_DCI_RGB32_IMAGE ? "1,2,3" : "1";
        break;
    case scene::Action_Info::Read_Form: line += " 0,9 9,0" + read_tail; break;
    case scene::Action_Info::Plain_Form: break;
    }
    return line;
}

}  // namespace scene_test
