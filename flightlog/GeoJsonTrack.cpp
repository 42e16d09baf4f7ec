// The flight as a GeoJSON FeatureCollection (RFC 7946): positions are
// [longitude, latitude, altitude] in WGS 84, the track one LineString, and
// Launch, Land and High-point a Point each. Line ends are LF.

#include <string>
#include <vector>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

std::string position(const TrackPoint& point) {
    std::string json = "[";
    json += ventrix::JsonDegreesText(point.longitude);
    json += ',';
    json += ventrix::JsonDegreesText(point.latitude);
    json += ',';
    json += ventrix::AltitudeText(point.altitude);
    json += ']';
    return json;
}

std::string properties(const std::vector<ventrix::JsonMember>& members) {
    std::string json = "{";
    for (const ventrix::JsonMember& member : members) {
        if (json.size() > 1) json += ",";
        json += ventrix::JsonQuoted(member.name) + ":" + member.json;
    }
    return json + "}";
}

// A LineString needs two or more positions: a flight of one position is
// drawn as a line that stays at it, and a flight of none has no geometry.
std::string lineString(const FlightLog& track) {
    if (track.pointCount == 0) return "null";
    std::vector<std::string> positions;
    for (int i = 0; i < track.pointCount; ++i) positions.push_back(position(track.points[i]));
    if (positions.size() == 1) positions.push_back(positions.front());
    std::string json = "{\"type\":\"LineString\",\"coordinates\":[\n";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        json += positions[i] + (i + 1 < positions.size() ? ",\n" : "\n");
    }
    return json + "]}";
}

std::string pointFeature(const char* name, const FlightLog& track, int index) {
    const std::string geometry =
        track.pointCount == 0
            ? "null"
            : "{\"type\":\"Point\",\"coordinates\":" + position(track.points[index]) + "}";
    return "{\"type\":\"Feature\",\"properties\":{\"name\":" + ventrix::JsonQuoted(name) +
           "},\"geometry\":" + geometry + "}";
}

}  // namespace

std::string FormatGeoJsonTrack(const FlightLog& log,
                               const std::vector<JsonMember>& trackProperties) {
    CLocaleScope cLocale;
    const FlightLog track = PositionsOf(log);
    std::string json = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    json += "{\"type\":\"Feature\",\"properties\":" + properties(trackProperties) +
            ",\"geometry\":" + lineString(track) + "},\n";
    json += pointFeature("Launch", track, 0) + ",\n";
    json += pointFeature("Land", track, track.pointCount - 1) + ",\n";
    json += pointFeature("High-point", track, HighPointIndex(track)) + "\n";
    return json + "]}\n";
}

}  // namespace ventrix
