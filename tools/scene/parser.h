// Scene text to commands. Every error is a Scene_Error naming the file, line
// and column; no input, however malformed, leads to undefined behaviour.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scene.h"

namespace scene {

// Relative texture and image file names are resolved against base_directory
// (empty: the current directory).
Scene parse_scene(std::string_view text, const std::string& file_name, const std::string& base_directory);

// Reads and parses a scene file ("-" reads standard input).
Scene load_scene(const std::string& path);

// The directory part of a path, "" when it has none.
std::string directory_of(const std::string& path);

// The scene's words for numbers and switches, for values whose kind is
// known only later (driver options): decimal or 0x hexadecimal integers,
// and on/off, true/false, yes/no, 1/0.
std::optional<int64_t> parse_integer_word(std::string_view word);
std::optional<bool> parse_switch_word(std::string_view word);

}  // namespace scene
