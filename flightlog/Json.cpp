// JSON string literals of bytes that need not be UTF-8. A well-formed UTF-8
// character passes as it is; any other byte is read as Latin-1 and written as
// \u00XX, so that every byte shows and the literal is valid JSON whatever the
// header holds.

#include <cstdio>
#include <string>

#include "flightlog/TrackFormats.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", byte);
    out += code;
}

bool needsEscape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

}  // namespace

std::string JsonQuoted(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        std::optional<Utf8Char> c = Utf8CharAt(bytes, i);
        if (!c || needsEscape(byte)) {
            appendEscape(out, byte);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, c->length));
        i += c->length;
    }
    out += '"';
    return out;
}

}  // namespace ventrix
