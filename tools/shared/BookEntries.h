// What the book's commands and its server share about one flight: how a
// file's bytes become a flight for the book and are added with their line,
// and the document and file name an export writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"

namespace ventrix {

// Larger than any KML document Ventrix writes (100 points of the longest
// numbers) and than an IGC file of a day at a fix a second with its
// extensions, so that a larger file is refused without being read whole.
inline constexpr std::size_t kLargestBookFile = 16 << 20;

// The entry for a file's bytes, named name (a KML file takes its header from
// it); else nothing, with the reason in why. warnings gets what the pilot
// should know, each to follow the file's name: that the bytes hold more than
// a download stores and only their start is used, or an IGC file's
// warnings by line (" line 17: not an IGC record").
std::optional<ventrix::FlightEntry> EntryOfBytes(std::string bytes, const std::string& name,
                                                 std::string& why,
                                                 std::vector<std::string>& warnings);

struct AddedFile {
    std::optional<std::int64_t> id;  // the flight added, updated or found; nothing when not added
    std::string line;                // "NAME: added as 3", "NAME: not added: why"
    std::vector<std::string> warnings;  // what else the pilot should know, each a line
};

// "book add" of one file's bytes, named name (a KML file takes its header
// from it) and shown as shownName, with glider where one is given. A failure
// of the book is thrown (FlightBookError), with nothing added.
AddedFile AddFileToBook(FlightBook& book, std::string bytes, const std::string& name,
                        const std::string& shownName, const std::optional<std::string>& glider);

// "launched within 4 min and 120 m of flight 12: the same flight from
// another instrument?"
std::string OtherInstrumentText(const ventrix::NearbyFlight& other);

// "added as 3", "updated 3 (...)", "already in the book as 3 (...)".
std::string AddedLine(const ventrix::AddResult& result, ventrix::FlightSource source);

// The bytes book export writes for flight in format (kml, gpx, geojson, csv,
// igc); an IGC flight's GPX, GeoJSON and CSV hold every fix with its time,
// its IGC document is its file as added. Nothing, with the reason in why,
// for a format the flight cannot be written in.
std::optional<std::string> ExportDocument(const ventrix::StoredFlight& flight,
                                          const std::string& format, std::string& why);

// "YYYY-MM-DD_HHMM_<header>.<format>": the header's characters that may stand
// in a file name on every system, each other character or byte that is not
// UTF-8 made "_".
std::string ExportName(const ventrix::FlightSummary& flight, const std::string& format);

}  // namespace ventrix
