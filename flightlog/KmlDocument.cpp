// The KML document of a flight: two styles, the track extruded to the ground,
// and the Launch, Land and High-point placemarks. Every line ends in CR LF, as
// a text-mode stream on Windows stores it, on every platform.

#include <string>

#include "flightlog/CLocale.h"
#include "flightlog/FlightLog.h"
#include "flightlog/NumberText.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

// The geographic browser's built-in icon sheet that khStyle1 takes its icon from.
constexpr const char* kIconReference = "root://icons/palette-4.png";

class KmlText {
  public:
    // Appends text with each line feed stored as CR LF.
    void put(const char* text) {
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p == '\n') out_ += '\r';
            out_ += *p;
        }
    }

    // For the dates and the altitude: the degrees go through DegreesText.
    template <typename... Args>
    void format(const char* fmt, Args... args) {
        put(ventrix::PrintedText(fmt, args...).c_str());
    }

    void coordinates(const TrackPoint& point) {
        std::string line = ventrix::DegreesText(point.longitude) + "," +
                           ventrix::DegreesText(point.latitude) + "," +
                           ventrix::AltitudeText(point.altitude) + "\n";
        put(line.c_str());
    }

    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

}  // namespace

std::size_t HighPointIndex(std::span<const TrackPoint> points) {
    std::int32_t greatest = 0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].altitude > greatest) {
            greatest = points[i].altitude;
            index = i;
        }
    }
    return index;
}

int HighPointIndex(const FlightLog& log) {
    return static_cast<int>(HighPointIndex(
        std::span<const TrackPoint>(log.points, static_cast<std::size_t>(log.pointCount))));
}

std::string FormatKmlTrack(const FlightLog& log) {
    CLocaleScope cLocale;
    const TrackPoint& first = log.points[0];
    const TrackPoint& last = log.points[log.pointCount - 1];
    const TrackPoint& high = log.points[ventrix::HighPointIndex(log)];
    const LogDateTime& t = log.dateTime;

    KmlText kml;
    kml.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>\n");
    kml.put(
        "<Style id=\"yellowLineGreenPoly\"><LineStyle><color>7f00ffff</color><width>4</width>"
        "</LineStyle><PolyStyle><color>7f00ff00</color></PolyStyle></Style>\n");
    kml.put("<Style id=\"khStyle1\"><IconStyle id=\"khIconStyle2\"><Icon><href>");
    kml.put(kIconReference);
    kml.put("</href><x>160</x><y>128</y><w>32</w><h>32</h></Icon></IconStyle></Style>\n");
    kml.put(
        "<Placemark><styleUrl>#yellowLineGreenPoly</styleUrl><LineString><extrude>1</extrude>"
        "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode><coordinates>\n");
    for (int i = 0; i < log.pointCount; ++i) kml.coordinates(log.points[i]);
    kml.put("</coordinates></LineString></Placemark>\n\n");

    kml.put("<Placemark><name>Launch</name><description><![CDATA[");
    kml.format("Date: %2d %s %4d\nTime: %02d:%02d UTC]]>\n", t.day, MonthName(t.month), t.year,
               t.hour, t.minute);
    kml.put(
        "</description><styleUrl>#khStyle1</styleUrl><Point><altitudeMode>absolute"
        "</altitudeMode><coordinates>\n");
    kml.coordinates(first);
    kml.put("</coordinates></Point></Placemark>\n\n");

    kml.put(
        "<Placemark><name>Land</name><styleUrl>#khStyle1</styleUrl><Point><altitudeMode>"
        "absolute</altitudeMode><coordinates>\n");
    kml.coordinates(last);
    kml.put("</coordinates></Point></Placemark>\n\n");

    kml.put("<Placemark><name>High-point</name><description><![CDATA[");
    kml.format("Altitude: %dm]]>\n</description>", high.altitude);
    kml.put(
        "<styleUrl>#khStyle1</styleUrl><Point><altitudeMode>absolute</altitudeMode>"
        "<coordinates>\n");
    kml.coordinates(high);
    kml.put("</coordinates></Point></Placemark>\n\n");
    kml.put("</Document></kml>\n");
    return kml.take();
}

}  // namespace ventrix
