// The JSON the book's server answers with: the objects of "book list --json"
// and "book show --json", the ports, the downloads and the errors.
#pragma once

#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "tools/serve/DownloadJobs.h"
#include "tools/shared/PortList.h"

namespace ventrix::serve {

// The array "book list --json" prints.
std::string FlightArrayJson(const std::vector<FlightSummary>& flights);

// {"line": line, "flight": the flight's object or null}
std::string LineJson(const std::string& line, const FlightSummary* flight);

// {"error": text}
std::string ErrorJson(const std::string& text);

// One object per port: its name, device, target, whether it exists and
// opens, why not, its USB adapter and the line "ventrix-cli ports" prints.
std::string PortsJson(const std::vector<PortStatus>& ports);

std::string DownloadJson(const DownloadState& state);

}  // namespace ventrix::serve
