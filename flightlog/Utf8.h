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
// the bidirectional ones among them reorder what a terminal shows.
bool IsFormatCharacter(char32_t codePoint);

// text with control characters (C0, DEL and C1), format characters (the
// bidirectional controls among them), invalid UTF-8, quotes and
// backslashes written as C escapes, so that a name taken from the line shows
// what it holds and cannot steer the terminal; printable UTF-8 stays as it is.
std::string EscapedText(std::string_view text);

// A name the pilot gave (a site, a glider, notes) as stored, for a terminal:
// as EscapedText, but quotes and backslashes stay as they are.
std::string NameText(std::string_view text);

}  // namespace ventrix
