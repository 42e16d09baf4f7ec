// The bodies of the server's change requests, read without the book: a PATCH
// of a flight ({"site", "glider", "notes", "airtime_s", "start"}, each string
// or null; airtime_s also seconds), of a site ({"name"}) and a download's POST.
#pragma once

#include <optional>
#include <string>

#include "flightbook/FlightEditRead.h"

namespace ventrix::serve {

struct EditJsonRead {
    std::optional<FlightEditTexts> texts;  // null clears, as an empty text does
    std::string error;                     // why not, in words
};

EditJsonRead ReadFlightEditJson(const std::string& body);

struct SiteNameRead {
    std::optional<std::string> name;
    std::string error;
};

SiteNameRead ReadSiteNameJson(const std::string& body);

// A download asked for: {"port", "folder", "until_end"}; folder and
// until_end may be left out (or null).
struct DownloadAsked {
    std::string port;
    std::string folder;
    bool untilEnd = false;
};

struct DownloadJsonRead {
    std::optional<DownloadAsked> asked;
    std::string error;
};

DownloadJsonRead ReadDownloadJson(const std::string& body);

}  // namespace ventrix::serve
