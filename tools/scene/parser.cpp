/*
 * Turns scene text into a list of typed commands, at most one a line, and throws a Scene_Error
 * with file, line and column at the first mistake. A line is cut into tokens, the first token
 * picks a handler from a table, and the handler reads the rest through a Line cursor and returns
 * the command's body. Tokens that a handler leaves over are an error. Handlers check ranges and
 * counts but draw nothing, and a PNG file is only recorded by path and column. The table is built
 * once, from fixed names and from the action records.
 */
#include "parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>

#include "png_codec.h"

namespace scene {

namespace {

// One piece of a line with its quotes and escapes already removed. Since the quotes are gone,
// quoted keeps the difference between the keyword none and the text "none". Columns count bytes
// from 1, so a tab counts as one.
struct Token {
    std::string text;
    int column;      // of the first character
    int end_column;  // one past the last character
    bool quoted;
};

// "NaN" or "infinite" for the words other programs print for such numbers
// (nan, inf, infinity in any case, with a sign), else null: a scene takes
// finite numbers only, and says so by name.
const char* non_finite_name(std::string_view s) {
    // One sign is dropped, so -inf and inf are named alike.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    std::string lower;
    for (char c : s) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // rfind with position 0 is a test for the start of the text. It takes in forms with a payload,
    // such as nan(ind).
    if (lower == "nan" || (lower.rfind("nan(", 0) == 0 && lower.back() == ')')) return "NaN";
    if (lower == "inf" || lower == "infinity") return "infinite";
    return nullptr;
}

// A number written as nan or inf (alone or as the first of a tuple) is a
// value, not a word, so that it ends no list and is named where it stands.
bool is_word(const Token& t) {
    // Quoted text is never a keyword, whatever it spells.
    if (t.quoted || t.text.empty()) return false;
    const char c = t.text[0];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Only the part before the first comma is looked at: nan,0,0 is a value while none is a word.
    // Without a comma, find gives npos and substr takes the whole text.
    return !non_finite_name(std::string_view(t.text).substr(0, t.text.find(',')));
}

std::string quote(const std::string& s) {
    // A longer text is cut to 37 characters and three dots, 40 in all, which keeps messages short.
    std::string shown = s.size() > 40 ? s.substr(0, 37) + "..." : s;
    return "'" + shown + "'";
}

// Cuts a line into tokens at blanks and stops at a # outside quotes. An empty result means a blank
// line or one with only a comment. The line must not contain its newline, which is not treated as
// a blank here.
std::vector<Token> tokenize(std::string_view line, const Location& at) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        if (c == '#') break;
        const int column = int(i) + 1;
        if (c == '"') {
            std::string text;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < line.size()) {
                if (line[j] == '"') {
                    closed = true;
                    break;
                }
                // A backslash must be followed by a quote or another backslash. It is stepped
                // over, and the append below then takes the escaped character without testing it,
                // so \" does not close the text.
                if (line[j] == '\\') {
                    if (j + 1 >= line.size() || (line[j + 1] != '"' && line[j + 1] != '\\'))
                        throw Scene_Error({at.file, at.line, int(j) + 1}, "unknown escape in quoted text (use \\\" or \\\\)");
                    ++j;
                }
                text += line[j++];
            }
            if (!closed) throw Scene_Error({at.file, at.line, column}, "quoted text is not closed");
            i = j + 1;
            // Text glued to the closing quote, as in "a"b, is refused instead of becoming a second
            // token.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#' && line[i] != '\r')
                throw Scene_Error({at.file, at.line, int(i) + 1}, "expected a space after quoted text");
            // i is already past the closing quote. For "ab" at the start of a line i is 4, which
            // gives column 1 and end column 5.
            tokens.push_back({std::move(text), column, int(i) + 1, true});
            continue;
        }
        std::size_t j = i;
        // A # ends a word even without a blank before it: 12#x is the number 12 and a comment.
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '#' && line[j] != '\r' &&
               line[j] != '\v' && line[j] != '\f') {
            if (line[j] == '"') throw Scene_Error({at.file, at.line, int(j) + 1}, "unexpected quote inside a word");
            ++j;
        }
        tokens.push_back({std::string(line.substr(i, j - i)), column, int(j) + 1, false});
        i = j;
    }
    return tokens;
}

// --- numbers --------------------------------------------------------------------------------

enum class Number_Status { Ok, Malformed, Out_Of_Range, Not_Finite };

// Call it only for text that non_finite_name recognizes: for other text that returns null, which
// must not be added to a string.
std::string not_finite(const std::string& what, std::string_view s) {
    return what + " " + quote(std::string(s)) + " is " + non_finite_name(s) + ": a scene takes finite numbers only";
}

// Reads a whole string as a decimal or 0x integer in the range of int64_t. *out is written only
// when the result is Ok, so callers must look at the status first.
Number_Status parse_integer(std::string_view s, int64_t* out) {
    if (non_finite_name(s)) return Number_Status::Not_Finite;
    // from_chars accepts no leading plus, so it is removed here.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return Number_Status::Malformed;
    const bool negative = s[0] == '-';
    std::string_view digits = negative ? s.substr(1) : s;
    int base = 10;
    // The length test leaves a bare 0x to the decimal path, where it is malformed at the x. The
    // sign is already off, so -0x10 gives -16.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return Number_Status::Malformed;
    // The digits are read unsigned because the smallest int64_t has the magnitude 2^63, one more
    // than the largest positive value. The two branches below then apply the limit that fits the
    // sign.
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (ec == std::errc::result_out_of_range) return Number_Status::Out_Of_Range;
    // from_chars stops at the first character it cannot use. The comparison with the end turns 12a
    // into an error where it would otherwise read as 12.
    if (ec != std::errc() || end != digits.data() + digits.size()) return Number_Status::Malformed;
    if (negative) {
        if (magnitude > uint64_t(1) << 63) return Number_Status::Out_Of_Range;
        *out = magnitude == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    } else {
        if (magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return Number_Status::Out_Of_Range;
        *out = int64_t(magnitude);
    }
    return Number_Status::Ok;
}

// The counterpart of parse_integer for decimal fractions and exponents; hexadecimal is not
// accepted. *out is written only on Ok.
Number_Status parse_real(std::string_view s, double* out) {
    if (non_finite_name(s)) return Number_Status::Not_Finite;
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return Number_Status::Malformed;
    // Only plain decimal notation: from_chars would also take "inf" and "nan".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return Number_Status::Malformed;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return Number_Status::Out_Of_Range;
    // The character filter lets through text such as 1-2. from_chars stops before the second sign,
    // and the unread rest makes it malformed.
    if (ec != std::errc() || end != s.data() + s.size()) return Number_Status::Malformed;
    if (!std::isfinite(value)) return Number_Status::Out_Of_Range;
    *out = value;
    return Number_Status::Ok;
}

// Gives at least one part and keeps empty ones: 1,,3 has three parts, the middle one empty, which
// the number parsers then refuse. The parts are views into s and must not outlive its text.
std::vector<std::string_view> split_commas(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// --- one line ------------------------------------------------------------------------------

class Line {
public:
    // Keeps references to the tokens and the base directory, so both must outlive the Line. There
    // must be at least one token, since command() and name() read the first without a check.
    Line(const std::vector<Token>& tokens, const Location& at, const std::string& base_directory)
        : tokens_(tokens), at_(at), base_directory_(base_directory) {}

    const Token& command() const { return tokens_[0]; }
    const std::string& name() const { return tokens_[0].text; }
    bool at_end() const { return next_ >= tokens_.size(); }
    // Needs !at_end(), as nothing is checked here.
    const Token& peek() const { return tokens_[next_]; }
    bool next_is_word() const { return !at_end() && is_word(peek()); }
    // Matches unquoted words only, so a quoted "none" is not taken for the keyword.
    bool next_is(const char* word) const { return next_is_word() && peek().text == word; }
    // The token taken most recently; before the first take that is the command itself, as next_
    // starts at 1.
    const Token& last() const { return tokens_[next_ - 1]; }

    // Throws at the start of a token that is wrong. As it never returns, the switch cases that end
    // in it need no break.
    [[noreturn]] void fail(const Token& t, const std::string& message) const {
        throw Scene_Error({at_.file, at_.line, t.column}, message);
    }
    // For something that is missing: the column is one past the last token, where the value should
    // have stood.
    [[noreturn]] void fail_at_end(const std::string& message) const {
        throw Scene_Error({at_.file, at_.line, tokens_.back().end_column}, message);
    }

    // The reference points into the token vector, which does not change while a line is parsed.
    // Handlers may therefore hold it across further takes, for instance to place a later error.
    const Token& take(const std::string& what) {
        if (at_end()) fail_at_end(name() + ": expected " + what);
        return tokens_[next_++];
    }
    std::string word(const std::string& what) {
        const Token& t = take(what);
        if (!is_word(t)) fail(t, name() + ": expected " + what + ", got " + quote(t.text));
        return t.text;
    }
    std::string text(const std::string& what) { return take(what).text; }

    void expect_end() const {
        if (!at_end()) fail(peek(), name() + ": unexpected " + quote(peek().text));
    }

    // There are two limits: parse_integer refuses what does not fit 64 bits, and the second test
    // applies the command's own range and states it in the message.
    int64_t integer_of(const Token& t, const std::string& what, int64_t min, int64_t max) const {
        int64_t v = 0;
        switch (parse_integer(t.text, &v)) {
        case Number_Status::Malformed: fail(t, name() + ": malformed " + what + " " + quote(t.text));
        case Number_Status::Out_Of_Range: fail(t, name() + ": " + what + " " + quote(t.text) + " is out of range");
        case Number_Status::Not_Finite: fail(t, name() + ": " + not_finite(what, t.text));
        case Number_Status::Ok: break;
        }
        if (v < min || v > max)
            fail(t, name() + ": " + what + " " + std::to_string(v) + " is out of range (" + std::to_string(min) +
                        " to " + std::to_string(max) + ")");
        return v;
    }
    int64_t integer(const std::string& what, int64_t min, int64_t max) {
        return integer_of(take(what), what, min, max);
    }
    int32_t int32(const std::string& what) {
        return int32_t(integer(what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

    // s may be only one part of the token t, as in a tuple. The message then quotes that part,
    // while the column is that of the whole token.
    double real_of(const Token& t, std::string_view s, const std::string& what, double limit) const {
        double v = 0;
        switch (parse_real(s, &v)) {
        case Number_Status::Malformed: fail(t, name() + ": malformed " + what + " " + quote(std::string(s)));
        case Number_Status::Out_Of_Range: fail(t, name() + ": " + what + " " + quote(std::string(s)) + " is out of range");
        case Number_Status::Not_Finite: fail(t, name() + ": " + not_finite(what, s));
        case Number_Status::Ok: break;
        }
        if (std::fabs(v) > limit) fail(t, name() + ": " + what + " " + quote(std::string(s)) + " is out of range");
        return v;
    }
    float real32(const std::string& what) {
        const Token& t = take(what);
        // Bounding the double by the largest float first keeps the conversion to float in range.
        return float(real_of(t, t.text, what, std::numeric_limits<float>::max()));
    }

    bool boolean_of(const Token& t, const std::string& what) const {
        if (const std::optional<bool> v = parse_switch_word(t.text)) return *v;
        fail(t, name() + ": expected " + what + " (on or off), got " + quote(t.text));
    }
    bool boolean(const std::string& what) { return boolean_of(take(what), what); }

    // Channels are whole numbers from 0 to 255 without quotes around the tuple, and alpha is 255
    // when only three are given.
    QK_RGB32 color_of(const Token& t) const {
        const auto parts = split_commas(t.text);
        if (t.quoted || (parts.size() != 3 && parts.size() != 4))
            fail(t, name() + ": expected a color r,g,b or r,g,b,a, got " + quote(t.text));
        uint8_t c[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            int64_t v = 0;
            if (parse_integer(parts[i], &v) != Number_Status::Ok || v < 0 || v > 255)
                fail(t, name() + ": color channel " + quote(std::string(parts[i])) + " is not a number from 0 to 255");
            c[i] = uint8_t(v);
        }
        // The text has the order r,g,b,a, and the struct is filled from c[2], c[1], c[0], c[3].
        // The token 250,128,0 thus goes in as 0, 128, 250, 255.
        return QK_RGB32{c[2], c[1], c[0], c[3]};
    }
    QK_RGB32 color() { return color_of(take("a color r,g,b[,a]")); }

    // Two or three comma-separated numbers; the third defaults to 0.
    template <class Number>
    void tuple_of(const Token& t, int min_parts, int max_parts, Number* out, const char* shape) const {
        // out must have room for max_parts numbers, not just for those given. A color-like quoted
        // token is refused here too, so "1,2" in quotes is no point.
        const auto parts = split_commas(t.text);
        if (t.quoted || int(parts.size()) < min_parts || int(parts.size()) > max_parts)
            fail(t, name() + ": expected " + shape + ", got " + quote(t.text));
        // Zeroing all places first supplies the parts left out: 10,170 becomes 10, 170, 0.
        for (int i = 0; i < max_parts; ++i) out[i] = Number(0);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Integer coordinates go through parse_integer, so 1.5 is malformed for them and does
            // not get rounded. The int32_t range is tested before the value is narrowed.
            if constexpr (std::is_integral_v<Number>) {
                int64_t v = 0;
                const Number_Status s = parse_integer(parts[i], &v);
                if (s == Number_Status::Malformed)
                    fail(t, name() + ": malformed coordinate " + quote(std::string(parts[i])));
                if (s == Number_Status::Not_Finite) fail(t, name() + ": " + not_finite("coordinate", parts[i]));
                if (s == Number_Status::Out_Of_Range || v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max())
                    fail(t, name() + ": coordinate " + quote(std::string(parts[i])) + " is out of range");
                out[i] = Number(v);
            } else {
                // The limit follows the target type, so that the conversion below cannot leave its
                // range.
                const double limit = std::is_same_v<Number, float> ? double(std::numeric_limits<float>::max())
                                                                   : std::numeric_limits<double>::max();
                out[i] = Number(real_of(t, parts[i], "coordinate", limit));
            }
        }
    }

    QK_DCI_Point int_point_of(const Token& t) const {
        int32_t v[3];
        tuple_of(t, 2, 3, v, "a point x,y or x,y,z");
        return {v[0], v[1], v[2]};
    }
    QK_Point float_point_of(const Token& t) const {
        float v[3];
        tuple_of(t, 2, 3, v, "a point x,y or x,y,z");
        return {v[0], v[1], v[2]};
    }
    QK_Point_D double_point_of(const Token& t) const {
        double v[3];
        tuple_of(t, 2, 3, v, "a point x,y or x,y,z");
        return {v[0], v[1], v[2]};
    }
    QK_DCI_Point int_point(const std::string& what) { return int_point_of(take(what)); }
    QK_Vector triple(const std::string& what) {
        float v[3];
        tuple_of(take(what), 3, 3, v, "three numbers a,b,c");
        return {v[0], v[1], v[2]};
    }

    // Tokens up to the next word (or the end of the line).
    std::vector<const Token*> list(const std::string& section, std::size_t min_count) {
        // Collects values up to the next word and leaves that word for the caller, who reads it as
        // the next section. The pointers are into the token vector and are valid as long as that
        // is.
        std::vector<const Token*> items;
        while (!at_end() && !is_word(peek())) {
            // Tested before the push, so a list never grows past kMaxListLength and the error
            // stands at the first entry too many.
            if (items.size() >= kMaxListLength)
                fail(peek(), name() + ": more than " + std::to_string(kMaxListLength) + " entries after '" + section + "'");
            items.push_back(&tokens_[next_++]);
        }
        if (items.size() < min_count) {
            // The two messages differ because there may be no token to point at: values can be
            // missing at the end of the line or in front of another keyword.
            if (at_end()) fail_at_end(name() + ": expected values after '" + section + "'");
            fail(peek(), name() + ": expected values after '" + section + "', got " + quote(peek().text));
        }
        return items;
    }

    std::string path(const Token& t) const {
        if (t.text.empty()) fail(t, name() + ": empty file name");
        const std::string& p = t.text;
        // A leading slash or backslash or a colon in second place makes a path absolute. With the
        // base directory scenes, tex.png becomes scenes/tex.png, while c:tex.png stays as it is.
        const bool absolute = p[0] == '/' || p[0] == '\\' || (p.size() > 1 && p[1] == ':');
        if (absolute || base_directory_.empty()) return p;
        return base_directory_ + "/" + p;
    }

    const Location& at() const { return at_; }

private:
    const std::vector<Token>& tokens_;
    Location at_;
    const std::string& base_directory_;
    // Index of the next token to take. It starts behind the command name and only moves forward.
    std::size_t next_ = 1;
};

// --- renderer and driver options ---------------------------------------------------------

Command_Body window_size(Line& l) {
    Set_Window_Size c;
    c.width = int32_t(l.integer("window width", 1, kMaxWindowSide));
    c.height = int32_t(l.integer("window height", 1, kMaxWindowSide));
    return c;
}

Command_Body window_origin(Line& l) {
    Set_Window_Origin c;
    c.x = int32_t(l.integer("origin x", -kMaxOriginMagnitude, kMaxOriginMagnitude));
    c.y = int32_t(l.integer("origin y", -kMaxOriginMagnitude, kMaxOriginMagnitude));
    return c;
}

// Reads one of three forms. All of them keep to the 256 entries with indices 0 to 255, so what
// comes out never names an entry outside the palette.
Command_Body palette(Line& l) {
    const Token& what = l.take("cube, entry or no-cube");
    if (what.text == "cube") {
        Palette_Cube c;
        c.levels.r = int32_t(l.integer("red levels", 1, 256));
        c.levels.g = int32_t(l.integer("green levels", 1, 256));
        c.levels.b = int32_t(l.integer("blue levels", 1, 256));
        // Each level may be 256 on its own, so the product needs its own test. After it, colors
        // below is at most 256.
        if (int64_t(c.levels.r) * c.levels.g * c.levels.b > 256)
            l.fail(what, "palette: a cube of " + std::to_string(int64_t(c.levels.r) * c.levels.g * c.levels.b) +
                             " colors does not fit 256 entries");
        c.base = int32_t(l.integer("base index", 0, 255));
        const int32_t colors = c.levels.r * c.levels.g * c.levels.b;
        // The last index used is base + colors - 1. A 6 x 6 x 6 cube has 216 colors: from base 40
        // it ends at 255 and fits, from base 41 it does not.
        if (c.base + colors - 1 > 255)
            l.fail(l.last(), "palette: a cube of " + std::to_string(colors) + " colors from index " +
                                 std::to_string(c.base) + " runs past index 255");
        return c;
    }
    if (what.text == "entry") {
        Palette_Entries c;
        c.first = int32_t(l.integer("entry index", 0, 255));
        for (const Token* t : l.list("entry", 1)) {
            // The size before the push is the offset of this color. From index 254, two colors
            // land on 254 and 255, and the third is refused.
            if (c.first + int32_t(c.colors.size()) > 255) l.fail(*t, "palette: entries run past index 255");
            c.colors.push_back(l.color_of(*t));
        }
        return c;
    }
    if (what.text == "no-cube") return Palette_Drop_Cube{};
    l.fail(what, "palette: expected cube, entry or no-cube, got " + quote(what.text));
}

// Names and values are kept as text, with each value's column. Whether the option exists is not
// checked here, only that it has one value or three.
Command_Body option(Line& l) {
    Set_Option c;
    c.name = l.text("an option name");
    while (!l.at_end()) {
        const Token& t = l.take("a value");
        c.values.push_back({t.text, t.column});
    }
    if (c.values.empty()) l.fail_at_end("option: expected a value for " + quote(c.name));
    if (c.values.size() != 1 && c.values.size() != 3)
        l.fail(l.last(), "option: expected one value or three, got " + std::to_string(c.values.size()));
    return c;
}

Command_Body zbuffer_write(Line& l) {
    const Token& t = l.take("a value (on, off or 0 to 255)");
    int64_t v = 0;
    // Numbers are tried before switch words, so 2 stays 2 and is not refused as a switch.
    // integer_of reads the token again in order to refuse a number such as 300 with a message
    // about the range.
    if (parse_integer(t.text, &v) == Number_Status::Ok) return Set_ZBuffer_Write{uint8_t(l.integer_of(t, "value", 0, 255))};
    return Set_ZBuffer_Write{uint8_t(l.boolean_of(t, "a value") ? 1 : 0)};
}

Command_Body update(Line& l) {
    // Without arguments the whole window is meant and the rectangle stays zero. With arguments all
    // four are needed, and both x values come before the y values.
    Update c{true, {0, 0, 0, 0}};
    if (l.at_end()) return c;
    c.whole_window = false;
    c.rectangle.xmin = l.int32("xmin");
    c.rectangle.xmax = l.int32("xmax");
    c.rectangle.ymin = l.int32("ymin");
    c.rectangle.ymax = l.int32("ymax");
    return c;
}

// --- rendition state --------------------------------------------------------------------------

Command_Body set_color(Line& l, Color_Slot slot) {
    Set_Color c{slot, l.color(), std::nullopt};
    if (!l.at_end()) {
        const Token& t = l.take("index");
        if (t.text != "index") l.fail(t, l.name() + ": expected 'index', got " + quote(t.text));
        c.index = uint8_t(l.integer("palette index", 0, 255));
    }
    return c;
}

Command_Body clip(Line& l) {
    if (l.next_is("window")) {
        l.take("window");
        // The flag stands for the whole window, and the zero rectangle beside it carries no
        // meaning.
        return Set_Clip{true, {0, 0, 0, 0}};
    }
    Set_Clip c{false, {}};
    c.rectangle.xmin = l.int32("xmin");
    c.rectangle.xmax = l.int32("xmax");
    c.rectangle.ymin = l.int32("ymin");
    c.rectangle.ymax = l.int32("ymax");
    return c;
}

// Reads one or more contours. No contours in the result means that the clip is switched off, so a
// contour without points must not get through.
Command_Body complex_clip(Line& l) {
    Set_Complex_Clip c;
    if (l.next_is("none")) {
        l.take("none");
        return c;
    }
    // Counts across all contours of the command, as list() limits each of them only by itself.
    std::size_t points = 0;
    // The body runs at least once, so the bare command fails in word() and is not mistaken for
    // none.
    do {
        const std::string w = l.word("'contour' or 'none'");
        // word() returns a copy of the text. last() gives the token behind it, which the errors
        // below need for their column.
        const Token& keyword = l.last();
        if (w != "contour") l.fail(keyword, "complex-clip: expected 'contour' or 'none', got " + quote(w));
        std::vector<QK_Point> contour;
        const auto items = l.list("contour", 1);
        if (items.size() < 3)
            l.fail(keyword, "complex-clip: a contour needs at least 3 points, got " + std::to_string(items.size()));
        for (const Token* t : items) {
            if (++points > kMaxListLength) l.fail(*t, "complex-clip: too many points");
            contour.push_back(l.float_point_of(*t));
        }
        c.contours.push_back(std::move(contour));
    } while (!l.at_end());
    return c;
}

// Takes whatever fits int32_t; whether the value means something for the field is not checked
// here.
Command_Body state(Line& l, State_Field field) {
    return Set_State{field, l.int32("value")};
}

// Flag words OR-ed together, or numbers.
Command_Body flags(Line& l, State_Field field, const std::map<std::string, uint32_t>& names) {
    // Collects bits over all tokens. Words and numbers can be mixed, and numbers may be
    // hexadecimal: 0x1 0x4 gives 5.
    uint32_t value = 0;
    std::string known;
    for (const auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
    do {
        const Token& t = l.take("flags");
        if (is_word(t)) {
            // Adds no bits. In a do loop, continue goes on to the condition at the bottom, so the
            // end of the line is still noticed.
            if (t.text == "none") continue;
            auto it = names.find(t.text);
            if (it == names.end()) l.fail(t, l.name() + ": unknown flag " + quote(t.text) + " (known: none, " + known + ")");
            value |= it->second;
        } else {
            value |= uint32_t(l.integer_of(t, "flags", 0, std::numeric_limits<uint32_t>::max()));
        }
    } while (!l.at_end());
    // An int64_t holds every uint32_t, so the highest flag bit does not make the value negative.
    return Set_State{field, int64_t(value)};
}

// Two modes have names, and any other is given by number.
Command_Body drawing_mode(Line& l) {
    if (l.next_is("merge")) {
        l.take("merge");
        return Set_State{State_Field::Drawing_Mode, QK_DRAWING_MODE_MERGE};
    }
    if (l.next_is("normal")) {
        l.take("normal");
        return Set_State{State_Field::Drawing_Mode, 0};
    }
    return Set_State{State_Field::Drawing_Mode, l.int32("drawing mode")};
}

Command_Body depth_flag(Line& l) {
    const Token& t = l.take("on, off or 0 to 255");
    int64_t v = 0;
    // As in zbuffer_write, the number comes first: 1 and 0 are taken as values here and only words
    // reach boolean_of.
    if (parse_integer(t.text, &v) == Number_Status::Ok) return Set_State{State_Field::Depth_Flag, l.integer_of(t, "depth flag", 0, 255)};
    return Set_State{State_Field::Depth_Flag, l.boolean_of(t, "depth flag") ? 1 : 0};
}

Command_Body marker_kind(Line& l) {
    // Does not go through state(), whose limit is int32_t: a marker kind may use all 32 bits.
    return Set_State{State_Field::Marker_Kind, l.integer("marker kind", 0, std::numeric_limits<uint32_t>::max())};
}

Command_Body pattern_origin(Line& l) {
    Set_Pattern_Origin c;
    c.x = l.int32("pattern origin x");
    c.y = l.int32("pattern origin y");
    return c;
}

// Packs rows of 0 and 1 into bits. The first row sets the width that the others must have, and the
// first row of the text is also the first in memory.
Command_Body user_pattern(Line& l) {
    Set_User_Pattern c{false, 0, 0, 0, {}};
    // Rows start with a digit and so are never words, which lets none stand in their place without
    // doubt.
    if (l.next_is("none")) {
        l.take("none");
        c.none = true;
        return c;
    }
    const auto rows = l.list("user-pattern", 1);
    if (rows.size() > std::size_t(kMaxUserPatternSide))
        l.fail(*rows[kMaxUserPatternSide], "user-pattern: more than " + std::to_string(kMaxUserPatternSide) + " rows");
    c.width = int32_t(rows[0]->text.size());
    c.height = int32_t(rows.size());
    if (c.width > kMaxUserPatternSide)
        l.fail(*rows[0], "user-pattern: rows wider than " + std::to_string(kMaxUserPatternSide) + " columns");
    // Rounds up to whole bytes, so that each row starts on a byte of its own: 16 columns take 2
    // bytes and 17 take 3.
    c.bytes_per_row = (c.width + 7) / 8;
    c.bits.assign(std::size_t(c.bytes_per_row) * std::size_t(c.height), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Token& t = *rows[r];
        if (int32_t(t.text.size()) != c.width)
            l.fail(t, "user-pattern: every row must have " + std::to_string(c.width) + " columns, this has " +
                          std::to_string(t.text.size()));
        for (std::size_t x = 0; x < t.text.size(); ++x) {
            const char ch = t.text[x];
            if (ch != '0' && ch != '1') l.fail(t, "user-pattern: rows are made of 0 and 1, got " + quote(t.text));
            // The leftmost column goes into the lowest bit. The row 11100001 sets bits 0, 1, 2 and
            // 7, which is 1 + 2 + 4 + 128 = 135.
            if (ch == '1') c.bits[r * std::size_t(c.bytes_per_row) + (x >> 3)] |= uint8_t(1u << (x & 7));
        }
    }
    return c;
}

// Terms may come in any order. One that is left out keeps the value Set_Lighting starts with, and
// one that is repeated takes its last value.
Command_Body lighting(Line& l) {
    Set_Lighting c{false, {}};
    if (l.next_is("off")) {
        l.take("off");
        c.off = true;
        return c;
    }
    if (l.at_end()) l.fail_at_end("lighting: expected 'off' or lighting terms");
    while (!l.at_end()) {
        const Token& t = l.take("a lighting term");
        const std::string& w = t.text;
        if (w == "ambient" || w == "diffuse" || w == "highlight") {
            const QK_Vector v = l.triple(w + " red,green,blue");
            // The three color terms share one reader, and the pointer selects the array that it
            // fills.
            float* target = w == "ambient" ? c.lighting.ambient : w == "diffuse" ? c.lighting.diffuse : c.lighting.highlight;
            target[0] = v.x;
            target[1] = v.y;
            target[2] = v.z;
        } else if (w == "direction") {
            c.lighting.direction = l.triple("direction x,y,z");
        } else if (w == "shininess") {
            c.lighting.shininess = l.real32("shininess");
        } else {
            l.fail(t, "lighting: unknown term " + quote(w) +
                          " (known: ambient, diffuse, direction, highlight, shininess, off)");
        }
    }
    return c;
}

// Collects terms in any order and checks afterwards those that depend on one another. The command
// without any term is accepted and gives the starting values of Set_Material.
Command_Body material(Line& l) {
    Set_Material c;
    if (l.next_is("none")) {
        l.take("none");
        c.none = true;
        return c;
    }
    while (!l.at_end()) {
        const Token& t = l.take("a material term");
        const std::string& w = t.text;
        if (w == "values") {
            const QK_Vector v = l.triple("three material values a,b,c");
            c.values[0] = v.x;
            c.values[1] = v.y;
            c.values[2] = v.z;
        } else if (w == "texture" || w == "checkerboard") {
            // One texture at most, from whichever source: a checkerboard after a PNG file is
            // refused as well.
            if (c.source != Texture_Source::None) l.fail(t, "material: more than one texture");
            if (w == "texture") {
                const Token& file = l.take("a PNG file name");
                c.source = Texture_Source::Png_File;
                // The path is made relative to the scene's directory now, as the base directory is
                // not part of the command. The column is kept so that a later problem with the
                // file can still be placed in the scene.
                c.path = l.path(file);
                c.path_column = file.column;
            } else {
                c.source = Texture_Source::Checkerboard;
                c.width = int32_t(l.integer("texture width", 1, kMaxTextureSide));
                c.height = int32_t(l.integer("texture height", 1, kMaxTextureSide));
                c.cell = int32_t(l.integer("cell size", 1, kMaxTextureSide));
                c.first = l.color();
                c.second = l.color();
            }
        } else if (w == "u-mode") {
            c.u_mode = l.int32("u mode");
        } else if (w == "v-mode") {
            c.v_mode = l.int32("v mode");
        } else if (w == "modulate") {
            c.modulate = true;
        } else if (w == "host-only") {
            c.host_only = true;
        } else {
            l.fail(t, "material: unknown term " + quote(w) +
                          " (known: none, values, texture, checkerboard, u-mode, v-mode, modulate, host-only)");
        }
    }
    // Placed after the loop so that u-mode may precede the texture. The value 2 counts as not
    // given: u-mode 2 without a texture passes, u-mode 0 does not.
    if ((c.u_mode != 2 || c.v_mode != 2 || c.modulate || c.host_only) && c.source == Texture_Source::None)
        l.fail(l.command(), "material: u-mode, v-mode, modulate and host-only need a texture");
    return c;
}

// --- action records -----------------------------------------------------------------------

// A colorized strip of fewer than three points has no triangle to color, a
// colorized polyline of one point no segment.
int colors_per_strip(const Primitive& p, std::size_t count) {
    // With single, one color serves the whole primitive, whatever its number of points.
    if (p.single) return 1;
    switch (p.shape) {
    // The count becomes an int before the subtraction. One point gives -1 and then 0, where an
    // unsigned count would wrap to a huge number. Four points give 2 colors for a strip, 3 for a
    // colorized polyline and 4 for the shapes with a color at each point.
    case Shape::Colorized: return std::max(int(count) - 2, 0);
    case Shape::Colorized_Polyline: return std::max(int(count) - 1, 0);
    default: return int(count);
    }
}

// Reads the sections of a drawing command in any order, then compares their counts once all are
// known. The action record decides which sections exist and which type the points have.
Command_Body primitive(Line& l, const Action_Info& a) {
    Primitive p;
    p.record = a.record;
    p.shape = a.shape;
    p.kind = a.kind;
    const bool colored = a.shape == Shape::Colorized || a.shape == Shape::Colorized_Polyline ||
                         a.shape == Shape::Gouraud || a.shape == Shape::Gouraud_Polyline || a.shape == Shape::Textured;
    const bool can_be_single = a.shape == Shape::Colorized || a.shape == Shape::Colorized_Polyline;
    const bool textured = a.shape == Shape::Textured;

    std::size_t count = 0;
    // These pointers do two jobs: null means that the section has not been given, and otherwise
    // they are the place to which a count error points.
    const Token* points_at = nullptr;
    const Token* colors_at = nullptr;
    const Token* params_at = nullptr;
    const Token* floats_at = nullptr;
    const Token* normals_at = nullptr;
    bool width_given = false;
    std::vector<const Token*> param_tokens;
    while (!l.at_end()) {
        const Token& section = l.take("a section");
        const std::string& s = section.text;
        // Refuses a section that was seen before. Without it, a second points list would silently
        // be added to the first.
        auto once = [&](const Token* seen) {
            if (seen) l.fail(section, l.name() + ": '" + s + "' given twice");
        };
        if (s == "points") {
            once(points_at);
            points_at = &section;
            for (const Token* t : l.list(s, 1)) {
                // Exactly one of the three point vectors is filled, according to the record's
                // kind. count is the number of points whichever it is, so the later checks need
                // not know the kind.
                if (a.kind == Point_Kind::Float) p.points.push_back(l.float_point_of(*t));
                else if (a.kind == Point_Kind::Integer) p.dci_points.push_back(l.int_point_of(*t));
                else p.points_d.push_back(l.double_point_of(*t));
                ++count;
            }
        } else if (s == "colors" && colored) {
            once(colors_at);
            colors_at = &section;
            p.has_colors = true;
            for (const Token* t : l.list(s, 1)) p.colors.push_back(l.color_of(*t));
        } else if (s == "color" && a.shape == Shape::Polygon) {
            once(colors_at);
            colors_at = &section;
            p.has_colors = true;
            p.colors.push_back(l.color());
        } else if (s == "single" && can_be_single) {
            if (p.single) l.fail(section, l.name() + ": 'single' given twice");
            p.single = true;
        } else if (s == "params" && textured) {
            once(params_at);
            params_at = &section;
            // Only the tokens are kept here. They are turned into numbers after the loop, once it
            // is certain that points were given.
            param_tokens = l.list(s, 1);
        } else if (s == "width" && textured) {
            if (width_given) l.fail(section, l.name() + ": 'width' given twice");
            width_given = true;
            p.parameter_width = int32_t(l.integer("parameter width", 1, kMaxParameterWidth));
        } else if (s == "floats" && textured) {
            once(floats_at);
            floats_at = &section;
            for (const Token* t : l.list(s, 1))
                p.floats.push_back(float(l.real_of(*t, t->text, "float", std::numeric_limits<float>::max())));
        } else if (s == "normals" && textured) {
            once(normals_at);
            normals_at = &section;
            p.has_normals = true;
            for (const Token* t : l.list(s, 1)) {
                float v[3];
                l.tuple_of(*t, 3, 3, v, "a normal x,y,z");
                p.normals.push_back({v[0], v[1], v[2]});
            }
        } else {
            // Built from the same conditions as the branches above; a new section needs an entry
            // in both places.
            std::string allowed = "points";
            if (colored) allowed += ", colors";
            if (can_be_single) allowed += ", single";
            if (a.shape == Shape::Polygon) allowed += ", color";
            if (textured) allowed += ", params, width, floats, normals";
            l.fail(section, l.name() + ": unknown section " + quote(s) + " (expected " + allowed + ")");
        }
    }
    if (!points_at) l.fail_at_end(l.name() + ": expected 'points'");
    for (const Token* t : param_tokens) {
        float v[3];
        // Each token makes one parameter, with up to three components and zeros for those left
        // out.
        l.tuple_of(*t, 1, 3, v, "a parameter u or u,v or u,v,w");
        p.parameters.push_back({{v[0], v[1], v[2]}});
    }

    // Strips and polylines take any count a host can send, down to one point
    // (their records say what so few points draw); a polygon has a surface.
    if (a.shape == Shape::Polygon && count < 3)
        l.fail(*points_at, l.name() + ": a polygon needs at least 3 points, got " + std::to_string(count));

    // Textured shapes may go without colors. A colorized strip of two points needs none either,
    // because it has no triangle, but with single it needs its one color.
    const bool colors_required = colored && !textured && (p.single || colors_per_strip(p, count) > 0);
    if (colors_required && !colors_at) l.fail_at_end(l.name() + ": expected 'colors'");
    if (p.single && !colors_at) l.fail_at_end(l.name() + ": 'single' needs 'colors' with one color");
    // "1 point needs", "3 points need": the start of each count message.
    const std::string points_need = std::to_string(count) + (count == 1 ? " point" : " points");
    const char* need = count == 1 ? " needs " : " need ";
    // Words a count for the messages: no colors, 1 color, 2 colors.
    auto items = [](std::size_t n, const char* what) {
        return (n == 0 ? std::string("no ") : std::to_string(n) + " ") + what + (n == 1 ? "" : "s");
    };
    if (colors_at && a.shape != Shape::Polygon) {
        // A textured shape that does give colors must give one for each point, as it takes the
        // default case. A colorized strip with 4 points and 3 colors is told that 4 points need 2
        // colors, got 3.
        const int needed = colors_per_strip(p, count);
        if (int(p.colors.size()) != needed) {
            std::string rule = p.single ? "a single color" : items(std::size_t(needed), "color");
            l.fail(*colors_at, l.name() + ": " + points_need + (p.single ? " with 'single'" : "") + need + rule +
                                   ", got " + std::to_string(p.colors.size()));
        }
    }
    if (textured) {
        if (!params_at) l.fail_at_end(l.name() + ": expected 'params'");
        // The parameter width is the number of parameters for each point: 4 points at width 2 need
        // 8.
        const std::size_t needed = count * std::size_t(p.parameter_width);
        if (p.parameters.size() != needed)
            l.fail(*params_at, l.name() + ": " + points_need + " at width " + std::to_string(p.parameter_width) + need +
                                   items(needed, "param") + ", got " + std::to_string(p.parameters.size()));
        if (floats_at && p.floats.size() != count)
            l.fail(*floats_at, l.name() + ": " + points_need + need + items(count, "float") + ", got " +
                                   std::to_string(p.floats.size()));
        // Supplies a zero for each point, so the vector is as long as the points whether or not
        // the section was given. Normals are not filled in this way: has_normals stays false and
        // their vector empty.
        if (!floats_at) p.floats.assign(count, 0.0f);
        if (normals_at && p.normals.size() != count)
            l.fail(*normals_at, l.name() + ": " + points_need + need + items(count, "normal") + ", got " +
                                    std::to_string(p.normals.size()));
    }
    return p;
}

Command_Body dot(Line& l) {
    // The color is optional, and has_color tells a dot without one from a dot whose color is
    // black.
    Dot d{l.int_point("a point x,y,z"), false, {}};
    if (!l.at_end()) {
        const Token& t = l.take("color");
        if (t.text != "color") l.fail(t, "dci-dot: expected 'color', got " + quote(t.text));
        d.has_color = true;
        d.color = l.color();
    }
    l.expect_end();
    return d;
}

Command_Body image(Line& l, const Action_Info& a) {
    Image_Write c;
    c.record = a.record;
    // Two records are recognized by name, and every other one counts as an image of palette
    // indices. A new image record with other pixels needs its own case here.
    c.kind = a.record == A_DCI_RGB32_IMAGE ? Pixel_Kind::Rgb32 : a.record == A_WRITE_DEPTH_IMAGE ? Pixel_Kind::Depth16
                                                                                                 : Pixel_Kind::Index8;
    // Takes a token that must be exactly k, and returns its place for later errors.
    auto keyword = [&](const char* k) {
        const Token& t = l.take(std::string("'") + k + "'");
        if (t.text != k) l.fail(t, l.name() + ": expected '" + k + "', got " + quote(t.text));
        return &t;
    };
    const Token* start_at = keyword("start");
    c.start = l.int_point("the start point x,y,z (left, top)");
    keyword("end");
    c.end = l.int_point("the end point x,y,z (right, bottom)");
    // Both corners belong to the image, hence the + 1, and rows run downward while y grows upward.
    // From 10,20 to 13,18 it is 4 wide and 3 high. The coordinates are widened first, since the
    // distance between two far corners may not fit 32 bits.
    const int64_t width = int64_t(c.end.x) - c.start.x + 1;
    const int64_t height = int64_t(c.start.y) - c.end.y + 1;
    if (width < 1) l.fail(*start_at, l.name() + ": the end lies left of the start");
    if (height < 1) l.fail(*start_at, l.name() + ": the end lies above the start (the start is the top row)");
    if (width * height > kMaxImagePixels)
        l.fail(*start_at, l.name() + ": " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels is more than " + std::to_string(kMaxImagePixels));
    const std::size_t n = std::size_t(width * height);

    // The keyword goes with the kind of pixel, so depths given for a color image are refused as an
    // unknown source.
    const char* list_word = c.kind == Pixel_Kind::Rgb32 ? "pixels" : c.kind == Pixel_Kind::Index8 ? "indices" : "depths";
    const Token& source = l.take(std::string("'") + list_word + "' or 'fill'");
    // Appends one value to the vector that belongs to the kind; the other two vectors stay empty.
    auto value_of = [&](const Token& t) {
        if (c.kind == Pixel_Kind::Rgb32) c.rgb32.push_back(l.color_of(t));
        else if (c.kind == Pixel_Kind::Index8) c.index8.push_back(uint8_t(l.integer_of(t, "index", 0, 255)));
        else c.depth16.push_back(uint16_t(l.integer_of(t, "depth", 0, 65535)));
    };
    if (source.text == list_word) {
        // Values are expected row by row from the top left, and there must be exactly one for each
        // pixel.
        const auto items = l.list(source.text, 1);
        if (items.size() != n)
            l.fail(source, l.name() + ": " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                               std::to_string(n) + " " + list_word + ", got " + std::to_string(items.size()));
        for (const Token* t : items) value_of(*t);
    } else if (source.text == "fill") {
        value_of(l.take("a fill value"));
        if (c.kind == Pixel_Kind::Rgb32) c.rgb32.assign(n, c.rgb32[0]);
        else if (c.kind == Pixel_Kind::Index8) c.index8.assign(n, c.index8[0]);
        else c.depth16.assign(n, c.depth16[0]);
    } else if (source.text == "checkerboard" && c.kind == Pixel_Kind::Rgb32) {
        const int64_t cell = l.integer("cell size", 1, kMaxWindowSide);
        // The two are read in this order because each declarator is complete before the next
        // begins. As arguments of one call their order would not be fixed.
        const QK_RGB32 first = l.color(), second = l.color();
        c.rgb32.resize(n);
        // The color changes when the sum of the cell numbers is odd, and the top left cell has the
        // first color. With cells of 4 pixels, x 5 and y 2 are in cells 1 and 0, so the pixel gets
        // the second.
        for (int64_t y = 0; y < height; ++y)
            for (int64_t x = 0; x < width; ++x)
                c.rgb32[std::size_t(y * width + x)] = ((x / cell + y / cell) & 1) ? second : first;
    } else if (source.text == "png" && c.kind == Pixel_Kind::Rgb32) {
        const Token& file = l.take("a PNG file name");
        // The file is not opened here, so rgb32 stays empty and the size of the picture is not
        // compared with the rectangle.
        c.png_path = l.path(file);
        c.png_column = file.column;
    } else {
        l.fail(source, l.name() + ": expected '" + list_word + "', 'fill'" +
                           (c.kind == Pixel_Kind::Rgb32 ? ", 'checkerboard' or 'png'" : "") + ", got " +
                           quote(source.text));
    }
    l.expect_end();
    return c;
}

// Reads two corners, left top and right bottom, and an optional format, which otherwise is
// QK_IMAGE_BUFFER_FORMAT.
Command_Body read_back(Line& l, const Action_Info& a) {
    Read_Back c;
    c.record = a.record;
    c.first = l.int_point("the first corner x,y (left, top)");
    c.second = l.int_point("the second corner x,y (right, bottom)");
    c.format = QK_IMAGE_BUFFER_FORMAT;
    if (!l.at_end()) {
        const Token& t = l.take("format");
        if (t.text != "format") l.fail(t, l.name() + ": expected 'format', got " + quote(t.text));
        c.format = l.int32("image format");
    }
    // Inclusive corners and widened differences, as for images. Only the upper limit on each side
    // is tested here.
    const int64_t width = int64_t(c.second.x) - c.first.x + 1;
    const int64_t height = int64_t(c.first.y) - c.second.y + 1;
    if (width > kMaxWindowSide || height > kMaxWindowSide)
        l.fail(l.command(), l.name() + ": a rectangle larger than " + std::to_string(kMaxWindowSide) + " a side");
    l.expect_end();
    return c;
}

// --- the command table --------------------------------------------------------------------

using Handler = std::function<Command_Body(Line&)>;

// The table that maps a command name to the function which reads its arguments. It is built at the
// first call and is constant afterwards, so the reference stays valid and can be shared.
const std::map<std::string, Handler>& handlers() {
    static const std::map<std::string, Handler> table = [] {
        std::map<std::string, Handler> t;
        t["window"] = window_size;
        t["origin"] = window_origin;
        t["color-system"] = [](Line& l) -> Command_Body { return Set_Color_System{l.int32("color system")}; };
        t["buffer-depth"] = [](Line& l) -> Command_Body { return Set_Buffer_Depth{l.int32("buffer depth")}; };
        t["alpha-blending"] = [](Line& l) -> Command_Body { return Set_Alpha_Blending{l.boolean("alpha blending")}; };
        t["local-coordinates"] = [](Line& l) -> Command_Body {
            return Set_Local_Coordinates{l.boolean("local coordinates")};
        };
        t["palette"] = palette;
        t["option"] = option;
        t["zbuffer-write"] = zbuffer_write;
        t["zbuffer-test"] = [](Line& l) -> Command_Body { return Set_ZBuffer_Test{l.int32("depth test mode")}; };
        t["establish"] = [](Line&) -> Command_Body { return Establish{}; };
        t["update"] = update;
        // Three commands share set_color, and the lambda supplies the slot that its signature
        // needs beyond the Line.
        t["color"] = [](Line& l) { return set_color(l, Color_Slot::Drawing); };
        t["background"] = [](Line& l) { return set_color(l, Color_Slot::Pattern_Background); };
        t["window-color"] = [](Line& l) { return set_color(l, Color_Slot::Window); };
        t["clip"] = clip;
        t["clip-shift"] = [](Line& l) -> Command_Body {
            Set_Clip_Shift c;
            c.x = l.int32("clip shift x");
            c.y = l.int32("clip shift y");
            return c;
        };
        t["complex-clip"] = complex_clip;
        t["depth-flag"] = depth_flag;
        t["line-pattern"] = [](Line& l) { return state(l, State_Field::Line_Pattern); };
        t["line-weight"] = [](Line& l) { return state(l, State_Field::Line_Weight); };
        t["face-pattern"] = [](Line& l) { return state(l, State_Field::Face_Pattern); };
        t["depth-offset"] = [](Line& l) { return state(l, State_Field::Depth_Offset); };
        t["lighting-mode"] = [](Line& l) { return state(l, State_Field::Lighting_Mode); };
        t["marker-kind"] = marker_kind;
        t["drawing-mode"] = drawing_mode;
        t["pattern-flags"] = [](Line& l) {
            return flags(l, State_Field::Pattern_Flags,
                         {{"fill-background", QK_PATTERN_FILL_BACKGROUND}, {"invert", QK_PATTERN_INVERT}});
        };
        t["texture-flags"] = [](Line& l) {
            return flags(l, State_Field::Texture_Flags, {{"to-host", QK_TEXTURE_TO_HOST}});
        };
        t["advanced"] = [](Line& l) {
            return flags(l, State_Field::Advanced_Options, {{"ignore-image-alpha", QK_ADVANCED_IGNORE_IMAGE_ALPHA},
                                                            {"transparency", QK_ADVANCED_TRANSPARENCY},
                                                            {"strip-edges", QK_ADVANCED_STRIP_EDGES}});
        };
        t["pattern-origin"] = pattern_origin;
        t["user-pattern"] = user_pattern;
        t["lighting"] = lighting;
        t["material"] = material;
        // The drawing commands come from the records, so a new record of a known form needs no
        // line here. They are entered last: a record with the name of a fixed command would
        // replace it.
        for (const Action_Info& a : action_records()) {
            // The handlers keep this pointer for as long as the table lives, so the records must
            // not move or be destroyed after this loop.
            const Action_Info* info = &a;
            switch (a.form) {
            case Action_Info::Points: t[a.name] = [info](Line& l) { return primitive(l, *info); }; break;
            case Action_Info::Dot_Form: t[a.name] = dot; break;
            case Action_Info::Image_Form: t[a.name] = [info](Line& l) { return image(l, *info); }; break;
            case Action_Info::Read_Form: t[a.name] = [info](Line& l) { return read_back(l, *info); }; break;
            case Action_Info::Plain_Form:
                // Such a command takes no arguments. The handler reads nothing, and the check for
                // leftover tokens in parse_scene refuses any that are given.
                t[a.name] = [info](Line&) -> Command_Body { return Rendition_Only{info->record}; };
                break;
            }
        }
        return t;
    }();
    return table;
}

// The known command closest to a misspelt one, for the error message.
std::string suggestion(const std::string& word) {
    // Counts the insertions, deletions and replacements that turn a into b, using a single row.
    // Before step i, row[j] is the distance from the first i - 1 characters of a to the first j of
    // b. diagonal keeps the value that row[j - 1] had before it was overwritten. From colr to
    // color the result is 1.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    // The work grows with the product of both lengths for each known command, so a very long word
    // gets no suggestion.
    if (word.size() > 64) return "";
    std::string best;
    // Only a smaller distance is accepted, so at most three edits count as a misspelling. Among
    // equally close names the first in alphabetical order stays.
    std::size_t best_distance = 4;
    for (const auto& [name, handler] : handlers()) {
        const std::size_t d = distance(word, name);
        if (d < best_distance) {
            best_distance = d;
            best = name;
        }
    }
    return best;
}

}  // namespace

Scene parse_scene(std::string_view text, const std::string& file_name, const std::string& base_directory) {
    // Holds the commands in the order of their lines. When an error is thrown the caller gets no
    // partial scene.
    Scene scene;
    scene.file = file_name;
    if (text.size() > kMaxSceneBytes)
        throw Scene_Error({file_name, 0, 0}, "scene is larger than " + std::to_string(kMaxSceneBytes >> 20) + " MiB");
    // A byte-order mark that an editor put first is no part of the text;
    // columns count from after it, as the editor shows them.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line_number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline. start then becomes size + 1, which ends the loop. A
        // text that ends in a newline yields one more empty line, which is skipped like any blank
        // one.
        if (end == std::string_view::npos) end = text.size();
        ++line_number;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const Location at{file_name, line_number, 0};
        // Looked for before the line is cut up, so that no token can carry a NUL into a file name
        // or a message.
        if (line.find('\0') != std::string_view::npos)
            throw Scene_Error({file_name, line_number, int(line.find('\0')) + 1}, "NUL byte in scene text");
        const std::vector<Token> tokens = tokenize(line, at);
        if (tokens.empty()) continue;
        const Token& first = tokens[0];
        const Location where{file_name, line_number, first.column};
        // One letter anywhere is enough to be looked up as a command. A line such as 10,20 has
        // none and is told that a command was expected, which says more than an unknown name
        // would.
        const bool has_letter = std::any_of(first.text.begin(), first.text.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        if (first.quoted || !has_letter) throw Scene_Error(where, "expected a command, got " + quote(first.text));
        const auto& table = handlers();
        auto it = table.find(first.text);
        if (it == table.end()) {
            const std::string near = suggestion(first.text);
            throw Scene_Error(where, "unknown command " + quote(first.text) +
                                         (near.empty() ? "" : " (did you mean '" + near + "'?)"));
        }
        // The Line and the tokens exist only for this round of the loop. A command body must
        // therefore copy what it keeps and must not hold pointers to tokens.
        Line parser(tokens, at, base_directory);
        Command command{where, first.text, it->second(parser)};
        // Catches extra arguments for all handlers, including those that read a fixed number of
        // values and do not look further.
        parser.expect_end();
        scene.commands.push_back(std::move(command));
    }
    return scene;
}

// Gives other files the integer syntax of scenes, with signs and 0x. Malformed, too large and
// non-finite words all come back as an empty result, without a reason.
std::optional<int64_t> parse_integer_word(std::string_view word) {
    int64_t v = 0;
    if (parse_integer(word, &v) != Number_Status::Ok) return std::nullopt;
    return v;
}

// The comparison is exact, so On or TRUE is not a switch word. An empty result means neither on
// nor off, which callers must keep apart from false.
std::optional<bool> parse_switch_word(std::string_view word) {
    for (const char* w : {"on", "true", "yes", "1"})
        if (word == w) return true;
    for (const char* w : {"off", "false", "no", "0"})
        if (word == w) return false;
    return std::nullopt;
}

std::string directory_of(const std::string& path) {
    // Both kinds of slash count. a/b.txt gives a, and a name without a slash gives an empty
    // string, which leaves the paths in the scene as they are written.
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "";
    // The root keeps its slash, as an empty result would mean that there is no directory.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Scene load_scene(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (path == "-") {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            // Tested before the insert, so the buffer never holds more than kMaxSceneBytes,
            // however much is piped in.
            if (bytes.size() + n > kMaxSceneBytes)
                throw Scene_Error({"<stdin>", 0, 0}, "scene is larger than " + std::to_string(kMaxSceneBytes >> 20) + " MiB");
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        // Standard input has no directory of its own. With the empty base, relative file names in
        // the scene are left to the working directory.
        return parse_scene(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "<stdin>", "");
    }
    if (!png_codec::read_file(path, &bytes, kMaxSceneBytes + 1, &error)) {
        // The location names the file already: the message says "the scene".
        if (const std::size_t at = error.find(path); at != std::string::npos) error.replace(at, path.size(), "the scene");
        throw Scene_Error({path, 0, 0}, error);
    }
    return parse_scene(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path,
                       directory_of(path));
}

}  // namespace scene
