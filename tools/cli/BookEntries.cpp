#include "tools/cli/BookEntries.h"

#include <string_view>

#include "flightbook/TrackFileKind.h"
#include "flightlog/KmlRead.h"
#include "flightlog/TrackFormats.h"
#include "job/Protocol.h"
#include "tools/cli/BookText.h"

using ventrix::FlightEntry;
using ventrix::FlightSource;

namespace {

constexpr std::string_view kReservedInNames = "<>:\"/\\|?*";

}  // namespace

std::optional<FlightEntry> EntryOfBytes(std::string bytes, const std::string& name,
                                        std::string& why, std::string& warning) {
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
        warning = " holds more bytes than a download stores; adding the first " +
                  std::to_string(kReceiveBufferSize);
        bytes.resize(kReceiveBufferSize);
    }
    std::optional<FlightEntry> entry = ventrix::RawFlightEntry(std::move(bytes), FlightSource::Raw);
    if (!entry) why = "it holds no position";
    return entry;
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
        case ventrix::AddReason::FullerCopy:
            return "already in the book as " + id + " (the book has a fuller copy)";
        case ventrix::AddReason::RawCaptureThere:
            return "already in the book as " + id + " (the book has its raw capture)";
    }
    if (source == FlightSource::Kml) {
        return "added as " + id +
               " (from a KML file: its points, the header from the file name, the date from its "
               "Launch description)";
    }
    return "added as " + id;
}

std::string ExportDocument(const ventrix::StoredFlight& flight, const std::string& format) {
    if (format == "gpx") return ventrix::FormatGpxTrack(flight.log);
    if (format == "geojson") {
        return ventrix::FormatGeoJsonTrack(flight.log, ventrix::FlightJsonMembers(flight.summary));
    }
    if (format == "csv") return ventrix::FormatCsvTrack(flight.log);
    return FormatKmlTrack(flight.log);
}

std::string ExportName(const ventrix::FlightSummary& flight, const std::string& format) {
    std::string name = ventrix::DateTimeText(flight.dateTime);
    name[10] = '_';
    name.erase(13, 1);
    name += "_";
    for (char c : flight.header) {
        const bool reserved = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
                              kReservedInNames.find(c) != std::string_view::npos;
        name += reserved ? '_' : c;
    }
    return name + "." + format;
}
