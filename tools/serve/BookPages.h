// The pages of the book's server: facts in, a whole page out, as Html, so that
// every text from a log, a file name, a port or the pilot reaches the page
// escaped (Html.h); what the report shows too is BookPieces.h's. The pages
// work without their script: links and forms do everything, the script only
// moves a running download's bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightbook/Html.h"
#include "tools/serve/DownloadJobs.h"
#include "tools/serve/FlightQuery.h"
#include "tools/shared/PortList.h"

namespace ventrix::serve {

// The season: totals per year and for the book (of every flight), a form
// to filter and sort, and the flights query selects, each linked to its page.
Html SeasonPage(const std::vector<FlightSummary>& all, const std::vector<FlightSummary>& shown,
                const FlightQuery& query);

// One flight: its figures, its drawings, the form that edits what the pilot
// wrote down (sites: the names offered), its exports, and Remove.
Html FlightPage(const StoredFlight& flight, const std::vector<SiteSummary>& sites);

// The sites, each with a form to rename it, and the gliders.
Html SitesPage(const std::vector<SiteSummary>& sites, const std::vector<GliderSummary>& gliders);

// The question before a flight is removed, with the button that removes it.
Html RemovePage(const FlightSummary& flight);

// Choose files to add.
Html AddPage();

// What became of each file added, or of a flight removed: one line each.
struct ResultLine {
    std::string text;
    std::optional<std::int64_t> flight;  // linked, when it is in the book
    bool failed = false;
};
Html ResultPage(const std::string& title, const std::vector<ResultLine>& lines);

// The ports, where the KML file goes (folder), and Download.
Html DownloadPage(const std::vector<PortStatus>& ports, const std::string& folder);

// One download: its bar, its phase, and at the end its lines.
Html DownloadJobPage(const DownloadState& state);

// After Stop.
Html StoppedPage();

// A refusal or an error, in words.
Html MessagePage(const std::string& title, const std::string& message);

}  // namespace ventrix::serve
