// Reading text whose bytes may or may not be UTF-8: the header text is
// whatever the logger stored, and the JSON and XML writers must stay valid.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ventrix {

struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0;  // bytes the character takes, 1 to 4
};

// The character that starts at bytes[at] when it is well-formed UTF-8 (the
// shortest form, no surrogate, at most U+10FFFF), else nothing.
std::optional<Utf8Char> Utf8CharAt(std::string_view bytes, std::size_t at);

// Appends codePoint (at most U+10FFFF, no surrogate) encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// True for Unicode's format characters (general category Cf): invisible, and
// the bidirectional controls among them reorder what is shown, so that a name
// could look like another. Text from a log shows them escaped.
bool IsFormatCharacter(char32_t codePoint);

}  // namespace ventrix
