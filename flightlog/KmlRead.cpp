// Only the points and the Launch description are parsed; the document is then
// written again from them and must come out byte for byte the same. So every
// other byte of the layout is checked by the writer itself, and no second
// copy of the layout exists.

#include "flightlog/KmlRead.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flightlog/CLocale.h"

namespace ventrix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTrackStart = "<coordinates>";
constexpr std::string_view kTrackEnd = "</coordinates></LineString></Placemark>";
constexpr std::string_view kLaunchStart = "<Placemark><name>Launch</name><description><![CDATA[";

std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find(kLineEnd, at);
        if (end == std::string_view::npos) end = bytes.size();
        lines.emplace_back(bytes.substr(at, end - at));
        at = end + kLineEnd.size();
    }
    return lines;
}

bool readPoint(const std::string& line, TrackPoint& point) {
    int consumed = 0;
    int altitude = 0;
    if (std::sscanf(line.c_str(), "%lf,%lf,%d%n", &point.longitude, &point.latitude, &altitude,
                    &consumed) != 3) {
        return false;
    }
    point.altitude = altitude;
    return static_cast<std::size_t>(consumed) == line.size();
}

std::int32_t monthNumber(const char* name) {
    for (std::int32_t month = 1; month <= 12; ++month) {
        if (std::strcmp(MonthName(month), name) == 0) return month;
    }
    return 0;  // the decoder's only month outside 1 to 12
}

// "Date: %2d %s %4d" and "Time: %02d:%02d UTC]]>" on the two lines of the
// Launch description.
bool readLaunchDate(const std::string& dateLine, const std::string& timeLine, LogDateTime& t) {
    if (!dateLine.starts_with(kLaunchStart)) return false;
    char month[4] = {};
    if (std::sscanf(dateLine.c_str() + kLaunchStart.size(), "Date: %d %3s %d", &t.day, month,
                    &t.year) != 3) {
        return false;
    }
    t.month = monthNumber(month);
    return std::sscanf(timeLine.c_str(), "Time: %d:%d UTC", &t.hour, &t.minute) == 2;
}

}  // namespace

bool LooksLikeKml(std::string_view bytes) {
    return bytes.starts_with("<?xml") ||
           bytes.substr(0, 512).find("<kml") != std::string_view::npos;
}

std::optional<FlightLog> ReadKmlTrack(std::string_view bytes, std::string_view header) {
    CLocaleScope cLocale;
    const std::vector<std::string> lines = linesOf(bytes);
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].ends_with(kTrackStart)) ++at;
    FlightLog log;
    for (++at; at < lines.size() && lines[at] != kTrackEnd; ++at) {
        if (log.pointCount == kMaxTrackPoints) return std::nullopt;
        if (!readPoint(lines[at], log.points[log.pointCount++])) return std::nullopt;
    }
    if (log.pointCount == 0) return std::nullopt;
    while (at < lines.size() && !lines[at].starts_with(kLaunchStart)) ++at;
    if (at + 1 >= lines.size() || !readLaunchDate(lines[at], lines[at + 1], log.dateTime)) {
        return std::nullopt;
    }
    header = header.substr(0, kMaxHeaderTextLength);
    header.copy(log.headerText, header.size());
    if (FormatKmlTrack(log) != bytes) return std::nullopt;
    return log;
}

}  // namespace ventrix
