#include "tools/shared/BookEntries.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "flightbook/BookJson.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/TrackFileKind.h"
#include "flightlog/Igc.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PositionCount.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/Utf8.h"
#include "job/Protocol.h"

namespace ventrix {

namespace {

constexpr std::string_view kReservedInNames = "<>:\"/\\|?*";

// Whether the character c may stand in a file name on every system: printable,
// no format character (a bidirectional control could disguise the name), and
// none of the characters Windows reserves.
bool keptInNames(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;
    if (c < 0x80 && kReservedInNames.find(static_cast<char>(c)) != std::string_view::npos) {
        return false;
    }
    return !ventrix::IsFormatCharacter(c);
}

// The command lines and the server's routes take only the table's names, so
// any other name here is a fault of the caller, never a reason to write KML.
const ventrix::TrackFormat& knownFormat(const std::string& name) {
    const ventrix::TrackFormat* format = ventrix::FindTrackFormat(name);
    if (format == nullptr) throw std::invalid_argument("no track format \"" + name + "\"");
    return *format;
}

}  // namespace

std::optional<FlightEntry> EntryOfBytes(std::string bytes, const std::string& name,
                                        std::string& why, std::vector<std::string>& warnings) {
    if (ventrix::LooksLikeIgc(bytes)) {
        ventrix::IgcFlightEntry igc = ventrix::IgcFileEntry(std::move(bytes));
        for (const std::string& warning : igc.warnings) warnings.push_back(": " + warning);
        why = igc.error;
        return std::move(igc.entry);
    }
    if (std::optional<std::string> other = ventrix::OtherTrackFormat(bytes)) {
        why = *other + ", not a raw capture or a KML file that Ventrix wrote";
        return std::nullopt;
    }
    if (ventrix::LooksLikeKml(bytes)) {
        ventrix::KmlFlightEntry kml = ventrix::KmlFileEntry(std::move(bytes), name);
        why = kml.error;
        return kml.entry;
    }
    // Only the first bytes a download stores count, as convert reads them.
    if (bytes.size() > kReceiveBufferSize) {
        warnings.push_back(" holds more bytes than a download stores; adding the first " +
                           std::to_string(kReceiveBufferSize));
        bytes.resize(kReceiveBufferSize);
    }
    std::optional<FlightEntry> entry = ventrix::RawFlightEntry(std::move(bytes), FlightSource::Raw);
    if (!entry) why = "it holds no position";
    return entry;
}

AddedFile AddFileToBook(FlightBook& book, std::string bytes, const std::string& name,
                        const std::string& shownName, const std::optional<std::string>& glider) {
    AddedFile added;
    std::string why;
    std::vector<std::string> warnings;
    std::optional<FlightEntry> entry = EntryOfBytes(std::move(bytes), name, why, warnings);
    for (const std::string& warning : warnings) added.warnings.push_back(shownName + warning);
    if (!entry) {
        added.line = shownName + ": not added: " + why;
        return added;
    }
    if (entry->positionsLeftOut > 0) {
        added.warnings.push_back(PositionsLeftOutText(shownName, entry->positionsLeftOut));
    }
    if (glider && !glider->empty()) entry->glider = glider;
    const AddResult result = book.Add(*entry);
    added.id = result.id;
    added.line = shownName + ": " + AddedLine(result, entry->source);
    if (result.otherInstrument) {
        added.warnings.push_back(shownName + ": " + OtherInstrumentText(*result.otherInstrument));
    }
    return added;
}

std::string OtherInstrumentText(const ventrix::NearbyFlight& other) {
    return "launched within " + std::to_string(other.minutes) + " min and " +
           std::to_string(other.metres) + " m of flight " + std::to_string(other.id) +
           ": the same flight from another instrument?";
}

std::string AddedLine(const ventrix::AddResult& result, FlightSource source) {
    const std::string id = std::to_string(result.id);
    switch (result.reason) {
        case ventrix::AddReason::OwnFlight:
            break;
        case ventrix::AddReason::Continues:
            return "updated " + id + " (a complete copy that continues the incomplete one there)";
        case ventrix::AddReason::RawOfKmlFlight:
            return "updated " + id + " (the raw capture of the flight there from a KML file)";
        case ventrix::AddReason::SameBytes:
            return "already in the book as " + id + " (the same bytes)";
        case ventrix::AddReason::SamePositions:
            return "already in the book as " + id + " (the same start and positions)";
        case ventrix::AddReason::SameFixes:
            return "already in the book as " + id + " (the same fixes)";
        case ventrix::AddReason::FullerCopy:
            return "already in the book as " + id + " (the book has a fuller copy)";
        case ventrix::AddReason::RawCaptureThere:
            return "already in the book as " + id + " (the book has its raw capture)";
    }
    if (source == FlightSource::Igc) {
        return "added as " + id + " (from an IGC file: every fix, the airtime measured)";
    }
    if (source == FlightSource::Kml) {
        return "added as " + id +
               " (from a KML file: its points, the header from the file name, the date from its "
               "Launch description)";
    }
    return "added as " + id;
}

std::optional<std::string> ExportDocument(const ventrix::StoredFlight& flight,
                                          const std::string& format, std::string& why) {
    const ventrix::TrackFormat& written = knownFormat(format);
    const bool timed = !flight.fixes.empty();
    if (written.write == nullptr && written.writeFixes == nullptr) {
        if (flight.summary.source == FlightSource::Igc) return flight.bytes;
        why = "flight " + std::to_string(flight.summary.id) + " is no IGC file: the logger's " +
              "log has no time per position";
        return std::nullopt;
    }
    const std::vector<JsonMember> members = ventrix::FlightJsonMembers(flight.summary);
    if (timed && written.writeFixes != nullptr) {
        return written.writeFixes(flight.summary.header, flight.fixes, members);
    }
    // The KML document is the window's, dated as the logger dated it; the
    // other documents are dated by the start the book shows.
    FlightLog log = flight.log;
    if (&written != &knownFormat("kml")) log.dateTime = ShownStart(flight.summary);
    return written.write(log, members);
}

std::string ExportName(const ventrix::FlightSummary& flight, const std::string& format) {
    const LogDateTime t = ShownStart(flight);
    char date[80];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d_%02d%02d_", t.year, t.month, t.day, t.hour,
                  t.minute);
    std::string name = date;
    const std::string& header = flight.header;
    for (std::size_t at = 0; at < header.size();) {
        const auto c = ventrix::Utf8CharAt(header, at);
        const std::size_t length = c ? c->length : 1;
        if (c && keptInNames(c->codePoint)) {
            name.append(header, at, length);
        } else {
            name += '_';
        }
        at += length;
    }
    return name.append(knownFormat(format).extension);
}

}  // namespace ventrix
