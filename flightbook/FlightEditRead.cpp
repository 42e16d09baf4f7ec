#include "flightbook/FlightEditRead.h"

#include <cstdio>

#include "flightbook/Airtime.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const auto c = Utf8CharAt(text, at);
        at += c ? c->length : 1;
    }
    return count;
}

// The first control character (C0, DEL, C1) in text.
std::optional<char32_t> controlIn(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto c = Utf8CharAt(text, at);
        const char32_t code = c ? c->codePoint : static_cast<unsigned char>(text[at]);
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F)) return code;
        at += c ? c->length : 1;
    }
    return std::nullopt;
}

std::string tooLong(const char* what, std::size_t limit, std::size_t count) {
    return std::string(what) + " is at most " + std::to_string(limit) + " characters, not " +
           std::to_string(count);
}

}  // namespace

std::string NameRefusal(const char* what, const std::string& name) {
    if (const std::optional<char32_t> control = controlIn(name)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*control));
        return std::string(what) + " cannot hold a control character (" + code + ")";
    }
    if (const std::size_t count = characterCount(name); count > kLongestName) {
        return tooLong(what, kLongestName, count);
    }
    return {};
}

std::string NotesRefusal(const std::string& notes) {
    if (const std::size_t count = characterCount(notes); count > kLongestNotes) {
        return tooLong("the notes", kLongestNotes, count);
    }
    return {};
}

std::string AirtimeRefusal(const std::string& text) {
    if (text.empty() || ventrix::ParseAirtime(text)) return {};
    return "\"" + text + "\" is no airtime: use 1h35, 95m or 1:35";
}

std::string StartRefusal(const std::string& text) {
    if (text.empty() || ventrix::IsStartText(text)) return {};
    return "\"" + text + "\" is no start: use YYYY-MM-DDTHH:MMZ (UTC)";
}

FlightEditRead ReadFlightEdit(const FlightEditTexts& texts) {
    if (texts.site) {
        if (std::string why = NameRefusal("a site's name", *texts.site); !why.empty())
            return {{}, why};
    }
    if (texts.glider) {
        if (std::string why = NameRefusal("a glider's name", *texts.glider); !why.empty())
            return {{}, why};
    }
    if (texts.notes) {
        if (std::string why = NotesRefusal(*texts.notes); !why.empty()) return {{}, why};
    }
    ventrix::FlightEdit edit;
    edit.site = texts.site;
    edit.glider = texts.glider;
    edit.notes = texts.notes;
    if (texts.airtime) {
        if (std::string why = AirtimeRefusal(*texts.airtime); !why.empty()) return {{}, why};
        edit.airtimeSeconds = ventrix::ParseAirtime(*texts.airtime);
    }
    if (texts.start) {
        if (std::string why = StartRefusal(*texts.start); !why.empty()) return {{}, why};
        edit.start = texts.start->empty() ? std::nullopt : texts.start;
    }
    return {edit, {}};
}

std::string EditRefusalText(const std::string& why) { return why + "; no flight was changed"; }

}  // namespace ventrix
