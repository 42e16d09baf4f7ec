#include "flightbook/ReportText.h"

#include <cstdio>

#include "flightlog/NumberText.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

const char* markupReference(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return nullptr;
    }
}

// The length of the printable UTF-8 character at bytes[at], 0 for none: C1
// controls are as unprintable as C0 ones, and a format character (a
// bidirectional control) is escaped as the command-line tool escapes it.
std::size_t printableCharAt(std::string_view bytes, std::size_t at) {
    const auto character = Utf8CharAt(bytes, at);
    const bool printable =
        character && character->codePoint > 0x9F && !IsFormatCharacter(character->codePoint);
    return printable ? character->length : 0;
}

}  // namespace

std::string HtmlEscaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        const auto byte = static_cast<unsigned char>(c);
        if (const char* reference = markupReference(c)) {
            out += reference;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else if (const auto printable = byte >= 0x80 ? printableCharAt(bytes, at) : 0) {
            out.append(bytes.substr(at, printable));
            at += printable - 1;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return out;
}

std::string Formatted(const char* format, double value) { return PrintedText(format, value); }

std::string Formatted(const char* format, long long value) { return PrintedText(format, value); }

}  // namespace ventrix
