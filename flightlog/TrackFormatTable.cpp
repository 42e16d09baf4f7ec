#include <algorithm>

#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

// clang-format off
const ventrix::TrackFormat kFormats[] = {
    {"kml",     kKmlExtension, [](const FlightLog& log, const std::vector<JsonMember>&) {
                                return FormatKmlTrack(log); },
                nullptr},
    {"gpx",     ".gpx",     [](const FlightLog& log, const std::vector<JsonMember>&) {
                                return ventrix::FormatGpxTrack(log); },
                [](std::string_view header, std::span<const TimedFix> fixes, const std::vector<JsonMember>&) {
                                return ventrix::FormatGpxFixes(header, fixes); }},
    {"geojson", ".geojson", [](const FlightLog& log, const std::vector<JsonMember>& properties) {
                                return ventrix::FormatGeoJsonTrack(log, properties); },
                [](std::string_view, std::span<const TimedFix> fixes, const std::vector<JsonMember>& properties) {
                                return ventrix::FormatGeoJsonFixes(fixes, properties); }},
    {"csv",     ".csv",     [](const FlightLog& log, const std::vector<JsonMember>&) {
                                return ventrix::FormatCsvTrack(log); },
                [](std::string_view, std::span<const TimedFix> fixes, const std::vector<JsonMember>&) {
                                return ventrix::FormatCsvFixes(fixes); }},
    {"igc",     ".igc",     nullptr, nullptr},
};
// clang-format on

}  // namespace

std::span<const ventrix::TrackFormat> TrackFormatTable() { return kFormats; }

const ventrix::TrackFormat* FindTrackFormat(std::string_view name) {
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [name](const TrackFormat& f) { return f.name == name; });
    return found == std::end(kFormats) ? nullptr : found;
}

}  // namespace ventrix
