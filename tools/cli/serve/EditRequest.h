// The bodies of the server's change requests, read without the book: a PATCH
// of a flight ({"site", "glider", "notes", "airtime_s", "start"}, each string
// or null; airtime_s also seconds) and of a site ({"name"}).
#pragma once

#include <optional>
#include <string>

#include "tools/cli/BookEdit.h"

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

}  // namespace ventrix::serve
