#include "flightlog/Utf8.h"

#include <cstdio>

namespace ventrix {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Unicode's format characters (general category Cf): invisible, and the
// bidirectional ones among them (U+202A to U+202E, U+2066 to U+2069) reorder
// what a terminal shows, so that a name could look like another.
// clang-format off
constexpr CodeRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};
// clang-format on

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length and the bits of the lead byte, 0 when the byte cannot start a character.
std::size_t sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// The least code point each length may carry: anything below is an overlong form.
constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// The C escape of a byte that is not shown as it is, or nullptr.
const char* namedEscape(char c) {
    switch (c) {
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        default:
            return nullptr;
    }
}

// The length of the printable UTF-8 character at text[at] (2 to 4 bytes), or
// 0: a C1 control, a format character, or not UTF-8 at all.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    std::optional<ventrix::Utf8Char> c = ventrix::Utf8CharAt(text, at);
    if (!c || c->codePoint <= 0x9F || ventrix::IsFormatCharacter(c->codePoint)) return 0;
    return c->length;
}

}  // namespace

std::optional<ventrix::Utf8Char> Utf8CharAt(std::string_view bytes, std::size_t at) {
    char32_t codePoint = 0;
    std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[at]), codePoint);
    if (length == 0 || bytes.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(byte)) return std::nullopt;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < kLeastOfLength[length] || codePoint > 0x10FFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
    return Utf8Char{codePoint, length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    auto put = [&out](char32_t byte) { out += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

bool IsFormatCharacter(char32_t codePoint) {
    for (const CodeRange& range : kFormatCharacters) {
        if (codePoint >= range.first && codePoint <= range.last) return true;
    }
    return false;
}

namespace {

std::string escaped(std::string_view text, bool quotes) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        auto byte = static_cast<unsigned char>(c);
        const bool kept = !quotes && (c == '"' || c == '\\');
        if (const char* escape = kept ? nullptr : namedEscape(c)) {
            out += escape;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else if (std::size_t length = byte >= 0x80 ? printableSequence(text, at) : 0) {
            out.append(text, at, length);
            at += length - 1;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

}  // namespace

std::string EscapedText(std::string_view text) { return escaped(text, true); }

std::string NameText(std::string_view text) { return escaped(text, false); }

}  // namespace ventrix
