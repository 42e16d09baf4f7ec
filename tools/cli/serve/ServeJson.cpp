#include "tools/cli/serve/ServeJson.h"

#include "flightlog/TrackFormats.h"
#include "tools/cli/BookText.h"

namespace ventrix::serve {

namespace {

std::string object(const std::vector<JsonMember>& members) {
    std::string json = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        json += (i == 0 ? "" : ", ") + JsonQuoted(members[i].name) + ": " + members[i].json;
    }
    return json + "}";
}

const char* boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string FlightArrayJson(const std::vector<FlightSummary>& flights) {
    std::string json = "[";
    for (std::size_t i = 0; i < flights.size(); ++i) {
        json += (i == 0 ? "\n" : ",\n") + FlightJson(flights[i]);
    }
    return json + "\n]\n";
}

std::string LineJson(const std::string& line, const FlightSummary* flight) {
    return object({{"line", JsonQuoted(line)},
                   {"flight", flight != nullptr ? FlightJson(*flight) : "null"}}) +
           "\n";
}

std::string ErrorJson(const std::string& text) {
    return object({{"error", JsonQuoted(text)}}) + "\n";
}

std::string PortsJson(const std::vector<PortStatus>& ports) {
    const std::vector<std::string> lines = FormatPortStatuses(ports);
    std::string json = "[";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const PortStatus& p = ports[i];
        json += (i == 0 ? "\n" : ",\n") + object({{"name", JsonQuoted(p.name)},
                                                  {"device", JsonQuoted(p.device)},
                                                  {"target", JsonQuoted(p.target)},
                                                  {"exists", boolean(p.exists)},
                                                  {"opens", boolean(p.opens)},
                                                  {"why_not", JsonQuoted(p.whyNot)},
                                                  {"usb", p.usb ? JsonQuoted(*p.usb) : "null"},
                                                  {"line", JsonQuoted(lines[i])}});
    }
    return json + "\n]\n";
}

std::string DownloadJson(const DownloadState& s) {
    return object({{"id", std::to_string(s.id)},
                   {"port", JsonQuoted(s.request.port)},
                   {"folder", JsonQuoted(s.request.folder)},
                   {"until_end", boolean(s.request.untilEnd)},
                   {"progress", std::to_string(s.progress)},
                   {"phase", JsonQuoted(s.phase)},
                   {"done", boolean(s.done)},
                   {"written", boolean(s.written)},
                   {"line", JsonQuoted(s.line)},
                   {"book_line", JsonQuoted(s.bookLine)},
                   {"flight", s.flight ? std::to_string(*s.flight) : "null"}}) +
           "\n";
}

}  // namespace ventrix::serve
