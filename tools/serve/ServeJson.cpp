#include "tools/serve/ServeJson.h"

#include "flightbook/BookJson.h"

namespace ventrix::serve {

std::string FlightArrayJson(const std::vector<FlightSummary>& flights) {
    return JsonArrayOf(flights, FlightObject);
}

std::string LineJson(const std::string& line, const FlightSummary* flight) {
    return JsonLine({{"line", JsonTextValue(line)},
                     {"flight", flight != nullptr ? FlightObject(*flight) : Json(nullptr)}}) +
           "\n";
}

std::string ErrorJson(const std::string& text) {
    return JsonLine({{"error", JsonTextValue(text)}}) + "\n";
}

std::string PortsJson(const std::vector<PortStatus>& ports) {
    const std::vector<std::string> lines = FormatPortStatuses(ports);
    std::vector<Json> objects;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const PortStatus& p = ports[i];
        objects.push_back({{"name", JsonTextValue(p.name)},
                           {"device", JsonTextValue(p.device)},
                           {"target", JsonTextValue(p.target)},
                           {"exists", p.exists},
                           {"opens", p.opens},
                           {"why_not", JsonTextValue(p.whyNot)},
                           {"usb", p.usb ? JsonTextValue(*p.usb) : Json(nullptr)},
                           {"line", JsonTextValue(i < lines.size() ? lines[i] : "")}});
    }
    return JsonArrayText(objects);
}

std::string DownloadJson(const DownloadState& s) {
    return JsonLine({{"id", s.id},
                     {"port", JsonTextValue(s.request.port)},
                     {"folder", JsonTextValue(s.request.folder)},
                     {"until_end", s.request.untilEnd},
                     {"progress", s.progress},
                     {"phase", JsonTextValue(s.phase)},
                     {"done", s.done},
                     {"written", s.written},
                     {"line", JsonTextValue(s.line)},
                     {"book_line", JsonTextValue(s.bookLine)},
                     {"flight", s.flight ? Json(*s.flight) : Json(nullptr)}}) +
           "\n";
}

}  // namespace ventrix::serve
