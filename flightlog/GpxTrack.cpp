// The flight as a GPX 1.1 document. The log has no time per position, so only
// the flight's start is given, in metadata/time, and only where the header's
// date and time are real. Line ends are LF.

#include <string>
#include <string_view>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/Positions.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/UtcTime.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What XML 1.0 allows in a document: no other control character, not even as
// a character reference.
bool isXmlChar(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendXmlChar(std::string& out, char32_t c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        // A parser would turn a bare CR into LF, and may fold a tab: keep both.
        case '\r':
            out += "&#13;";
            return;
        case '\t':
            out += "&#9;";
            return;
        default:
            break;
    }
    ventrix::AppendUtf8(out, isXmlChar(c) ? c : kReplacementCharacter);
}

// The header bytes as XML text in UTF-8. A byte that is not part of a
// well-formed UTF-8 character is read as Latin-1, as the JSON of the book does;
// a control character XML cannot hold becomes U+FFFD.
std::string xmlText(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        std::optional<ventrix::Utf8Char> c = ventrix::Utf8CharAt(bytes, i);
        if (c) {
            appendXmlChar(out, c->codePoint);
            i += c->length;
        } else {
            appendXmlChar(out, static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    return out;
}

std::string trackPoint(const TrackPoint& point) {
    return "<trkpt lat=\"" + ventrix::DegreesText(point.latitude) + "\" lon=\"" +
           ventrix::DegreesText(point.longitude) + "\"><ele>" +
           ventrix::AltitudeText(point.altitude) + "</ele></trkpt>\n";
}

std::string gpxStart() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"Ventrix\" xmlns=\"http://www.topografix.com/GPX/1/1\"";
}

// A fix with its time; the GNSS altitude as ele where the fix measured one,
// the pressure altitude in an extension of Ventrix's own namespace.
std::string timedPoint(const TimedFix& fix) {
    std::string point = "<trkpt lat=\"" + ventrix::DegreesText(fix.latitude) + "\" lon=\"" +
                        ventrix::DegreesText(fix.longitude) + "\">";
    if (AltitudeSourceOf(fix) == AltitudeSource::Gnss) {
        point += "<ele>" + ventrix::AltitudeText(fix.gnssAltitude) + "</ele>";
    }
    point += "<time>" + UtcTimeText(fix.time) + "</time>";
    if (!fix.valid) point += "<fix>2d</fix>";
    return point + "<extensions><vx:pressure_ele>" + ventrix::AltitudeText(fix.pressureAltitude) +
           "</vx:pressure_ele></extensions></trkpt>\n";
}

}  // namespace

std::string FormatGpxFixes(std::string_view header, std::span<const TimedFix> fixes) {
    CLocaleScope cLocale;
    std::string gpx = gpxStart() + " xmlns:vx=\"" + std::string(kGpxPressureNamespace) + "\">\n";
    if (!fixes.empty())
        gpx += "<metadata><time>" + UtcTimeText(fixes[0].time) + "</time></metadata>\n";
    gpx += "<trk><name>" + xmlText(header) + "</name><trkseg>\n";
    for (const TimedFix& fix : fixes) {
        if (IsPosition({fix.longitude, fix.latitude, 0})) gpx += timedPoint(fix);
    }
    gpx += "</trkseg></trk>\n</gpx>\n";
    return gpx;
}

std::string FormatGpxTrack(const FlightLog& log) {
    CLocaleScope cLocale;
    std::string gpx = gpxStart() + ">\n";
    // "YYYY-MM-DDTHH:MMZ" with the seconds xsd:dateTime requires.
    if (std::optional<std::string> start = LogStartText(log.dateTime)) {
        start->insert(start->size() - 1, ":00");
        gpx += "<metadata><time>" + *start + "</time></metadata>\n";
    }
    gpx += "<trk><name>" + xmlText(log.headerText) + "</name><trkseg>\n";
    for (int i = 0; i < log.pointCount; ++i) {
        if (IsPosition(log.points[i])) gpx += trackPoint(log.points[i]);
    }
    gpx += "</trkseg></trk>\n</gpx>\n";
    return gpx;
}

}  // namespace ventrix
