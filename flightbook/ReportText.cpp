#include "flightbook/ReportText.h"

#include <cstdio>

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

template <typename Number>
std::string formattedNumber(const char* format, Number value) {
    // Enough for any double through "%.1f" (309 digits before the point).
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer
                                   ? static_cast<std::size_t>(length)
                                   : sizeof buffer - 1);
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

std::string Formatted(const char* format, double value) { return formattedNumber(format, value); }

std::string Formatted(const char* format, long long value) {
    return formattedNumber(format, value);
}

}  // namespace ventrix
