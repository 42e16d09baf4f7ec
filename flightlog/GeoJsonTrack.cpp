// The flight as a GeoJSON FeatureCollection (RFC 7946): positions are
// [longitude, latitude, altitude] in WGS 84, the track one LineString, and
// Launch, Land and High-point a Point each. Line ends are LF.

#include <string>
#include <vector>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/Positions.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/UtcTime.h"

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
std::string lineString(std::span<const TrackPoint> track) {
    if (track.empty()) return "null";
    std::vector<std::string> positions;
    for (const TrackPoint& point : track) positions.push_back(position(point));
    if (positions.size() == 1) positions.push_back(positions.front());
    std::string json = "{\"type\":\"LineString\",\"coordinates\":[\n";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        json += positions[i] + (i + 1 < positions.size() ? ",\n" : "\n");
    }
    return json + "]}";
}

std::string pointFeature(const char* name, std::span<const TrackPoint> track, std::size_t index) {
    const std::string geometry =
        track.empty() ? "null"
                      : "{\"type\":\"Point\",\"coordinates\":" + position(track[index]) + "}";
    return "{\"type\":\"Feature\",\"properties\":{\"name\":" + ventrix::JsonQuoted(name) +
           "},\"geometry\":" + geometry + "}";
}

// The collection of the track (positions in order) and its three marks.
std::string featureCollection(std::span<const TrackPoint> track,
                              const std::vector<JsonMember>& trackProperties) {
    std::string json = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    json += "{\"type\":\"Feature\",\"properties\":" + properties(trackProperties) +
            ",\"geometry\":" + lineString(track) + "},\n";
    json += pointFeature("Launch", track, 0) + ",\n";
    json += pointFeature("Land", track, track.empty() ? 0 : track.size() - 1) + ",\n";
    json += pointFeature("High-point", track, HighPointIndex(track)) + "\n";
    return json + "]}\n";
}

}  // namespace

std::string FormatGeoJsonTrack(const FlightLog& log,
                               const std::vector<JsonMember>& trackProperties) {
    CLocaleScope cLocale;
    const FlightLog track = PositionsOf(log);
    return featureCollection(
        std::span<const TrackPoint>(track.points, static_cast<std::size_t>(track.pointCount)),
        trackProperties);
}

std::string FormatGeoJsonFixes(std::span<const TimedFix> fixes,
                               std::vector<JsonMember> trackProperties) {
    CLocaleScope cLocale;
    std::vector<TrackPoint> track;
    std::string times = "[";
    for (const TimedFix& fix : fixes) {
        const TrackPoint point{fix.longitude, fix.latitude, AltitudeOf(fix)};
        if (!IsPosition(point)) continue;
        track.push_back(point);
        times += (times.size() > 1 ? ",\"" : "\"") + UtcTimeText(fix.time) + "\"";
    }
    trackProperties.push_back({"times", times + "]"});
    return featureCollection(track, trackProperties);
}

}  // namespace ventrix
