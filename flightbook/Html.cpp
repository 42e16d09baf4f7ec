#include "flightbook/Html.h"

#include <charconv>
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

Html Html::Escape(std::string_view text) {
    Html html;
    std::string& out = html.bytes_;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (const char* reference = markupReference(c)) {
            out += reference;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else if (const auto printable = byte >= 0x80 ? printableCharAt(text, at) : 0) {
            out.append(text.substr(at, printable));
            at += printable - 1;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return html;
}

Html Html::FormValue(std::string_view text) {
    Html html;
    std::string& out = html.bytes_;
    out.reserve(text.size());
    for (const char c : text) {
        if (const char* reference = markupReference(c)) {
            out += reference;
        } else {
            out += c;
        }
    }
    return html;
}

// The format is the program's own markup and a number prints no markup
// character, so what printf writes needs no escape.
Html Html::Number(HtmlLiteral format, double value) {
    Html html;
    html.bytes_ = PrintedText(format.CString(), value);
    return html;
}

Html Html::WholeNumber(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Html html;
    html.bytes_.assign(digits, end);
    return html;
}

}  // namespace ventrix
