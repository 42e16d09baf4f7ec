#include "flightbook/FlightEditRead.h"

#include "flightbook/Airtime.h"

namespace ventrix {

std::string AirtimeRefusal(const std::string& text) {
    if (text.empty() || ventrix::ParseAirtime(text)) return {};
    return "\"" + text + "\" is no airtime: use 1h35, 95m or 1:35";
}

std::string StartRefusal(const std::string& text) {
    if (text.empty() || ventrix::IsStartText(text)) return {};
    return "\"" + text + "\" is no start: use YYYY-MM-DDTHH:MMZ (UTC)";
}

FlightEditRead ReadFlightEdit(const FlightEditTexts& texts) {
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
