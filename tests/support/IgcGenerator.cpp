// The planned track is sampled every interval seconds; then the samples are
// rounded as an IGC file holds them, and written with the plan's faults.
#include "tests/support/IgcGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace ventrix {

namespace {

// The Earth's mean radius (IUGG), in metres.
constexpr double kSphereRadius = 6371008.8;
constexpr int kThermalTurnSeconds = 24;
constexpr std::int64_t kDaySeconds = 86400;
// GPS noise while waiting: up to half a metre, in altitude up to 0.4 m, so
// that on the ground a step never reaches a glider's speeds.
constexpr double kPlaceNoise = 0.5;
constexpr double kAltitudeNoise = 0.4;

struct Place {
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
};

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The place metres from from along the great circle leaving it at bearing.
Place destination(const Place& from, double bearing, double metres) {
    const double d = metres / kSphereRadius;
    const double lat1 = radians(from.latitude);
    const double theta = radians(bearing);
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(theta));
    const double lon2 =
        radians(from.longitude) + std::atan2(std::sin(theta) * std::sin(d) * std::cos(lat1),
                                             std::cos(d) - std::sin(lat1) * std::sin(lat2));
    return {degrees(lat2), degrees(lon2), from.altitude};
}

bool inTheAir(const FlightPhase& phase) {
    return phase.kind == FlightPhase::Kind::Glide || phase.kind == FlightPhase::Kind::Thermal;
}

// Where a phase that began at start is after seconds.
Place placeIn(const FlightPhase& phase, const Place& start, double seconds) {
    Place place = start;
    switch (phase.kind) {
        case FlightPhase::Kind::Wait:
            break;
        case FlightPhase::Kind::Walk:
        case FlightPhase::Kind::Glide:
            place = destination(start, phase.bearing, phase.speed * seconds);
            break;
        case FlightPhase::Kind::Thermal: {
            const double radius = phase.speed * kThermalTurnSeconds / (2 * std::numbers::pi);
            const Place centre = destination(start, phase.bearing + 90, radius);
            const double turned = 360.0 * seconds / kThermalTurnSeconds;
            place = destination(centre, phase.bearing - 90 + turned, radius);
            break;
        }
    }
    place.altitude = start.altitude + phase.vertical * seconds;
    return place;
}

// The planned place every interval seconds from the start, with the noise of
// a receiver on the ground.
std::vector<Place> sampledTrack(const IgcFlightPlan& plan) {
    std::vector<Place> starts{{plan.latitude, plan.longitude, plan.altitude}};
    std::vector<int> startSeconds{0};
    for (const FlightPhase& phase : plan.phases) {
        starts.push_back(placeIn(phase, starts.back(), phase.seconds));
        startSeconds.push_back(startSeconds.back() + phase.seconds);
    }
    std::vector<Place> track;
    for (int t = 0; t <= startSeconds.back(); t += plan.interval) {
        std::size_t p = 0;
        while (p + 1 < plan.phases.size() && t >= startSeconds[p + 1]) ++p;
        Place place = placeIn(plan.phases[p], starts[p], t - startSeconds[p]);
        if (!inTheAir(plan.phases[p])) {
            const double k = static_cast<double>(track.size());
            place = destination(place, std::fmod(k * 137.0, 360.0),
                                kPlaceNoise * std::abs(std::sin(k * 1.7)));
            place.altitude += kAltitudeNoise * std::sin(k * 2.3);
        }
        track.push_back(place);
    }
    return track;
}

std::int64_t epochDay(const IgcFlightPlan& plan) {
    const std::chrono::sys_days days{std::chrono::year_month_day{
        std::chrono::year(plan.year), std::chrono::month(static_cast<unsigned>(plan.month)),
        std::chrono::day(static_cast<unsigned>(plan.day))}};
    return std::int64_t{days.time_since_epoch().count()} * kDaySeconds;
}

std::int64_t units(double degrees) { return std::llround(degrees * 60000.0); }

std::string angleText(double degrees, int degreeDigits, const char* hemispheres) {
    const std::int64_t u = std::abs(units(degrees));
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld%05lld%c", degreeDigits,
                  static_cast<long long>(u / 60000), static_cast<long long>(u % 60000),
                  hemispheres[degrees < 0 ? 1 : 0]);
    return text;
}

std::string extensionText(std::size_t index) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d%02d", static_cast<int>(10 + index % 40),
                  static_cast<int>(5 + index % 8));
    return text;
}

std::string headerText(const IgcFlightPlan& plan) {
    char date[32];
    if (plan.dateForm == IgcDateForm::Old) {
        std::snprintf(date, sizeof date, "HFDTE%02d%02d%02d", plan.day, plan.month,
                      plan.year % 100);
    } else {
        std::snprintf(date, sizeof date, "HFDTEDATE:%02d%02d%02d,01", plan.day, plan.month,
                      plan.year % 100);
    }
    std::string text = "AXVTGEN synthetic flight\r\n" + std::string(date) +
                       "\r\n"
                       "HFFXA035\r\n"
                       "HFPLTPILOTINCHARGE:Test Pilot\r\n"
                       "HFGTYGLIDERTYPE:Synthetic 2\r\n"
                       "HFGIDGLIDERID:T-0001\r\n"
                       "HFDTMGPSDATUM:WGS84\r\n"
                       "HFRFWFIRMWAREVERSION:1.0\r\n"
                       "HFRHWHARDWAREVERSION:2.1\r\n"
                       "HFFTYFRTYPE:Test generator\r\n"
                       "HFTZNTIMEZONE:+2.00\r\n";
    if (plan.extensions) text += "I023638FXA3940SIU\r\n";
    return text + "LXVTa generated track\r\n";
}

}  // namespace

GeneratedIgc GenerateIgc(const IgcFlightPlan& plan) {
    const std::vector<Place> track = sampledTrack(plan);
    const std::int64_t firstTime = epochDay(plan) + plan.startSecond;
    GeneratedIgc out;
    out.text = headerText(plan);
    std::vector<std::string> records(track.size());
    std::vector<TimedFix> fixes(track.size());
    for (std::size_t k = 0; k < track.size(); ++k) {
        const Place& place = track[k];
        TimedFix& fix = fixes[k];
        fix.time = firstTime + static_cast<std::int64_t>(k) * plan.interval;
        fix.latitude = static_cast<double>(units(place.latitude)) / 60000.0;
        fix.longitude = static_cast<double>(units(place.longitude)) / 60000.0;
        fix.valid = k < plan.invalidFrom || k >= plan.invalidTo;
        const auto gnss = static_cast<std::int32_t>(std::lround(place.altitude));
        fix.gnssAltitude = fix.valid ? gnss : 0;
        fix.pressureAltitude = gnss - plan.pressureBelowGnss;
        const std::int64_t second = fix.time % kDaySeconds;
        char record[64];
        std::snprintf(record, sizeof record, "B%02d%02d%02d%s%s%c%05d%05d",
                      static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                      static_cast<int>(second % 60), angleText(place.latitude, 2, "NS").c_str(),
                      angleText(place.longitude, 3, "EW").c_str(), fix.valid ? 'A' : 'V',
                      fix.pressureAltitude, fix.gnssAltitude);
        records[k] = record;
        if (plan.extensions) records[k] += extensionText(k);
    }

    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < track.size(); ++k) {
        if (k < plan.gapFrom || k >= plan.gapTo) order.push_back(k);
    }
    for (std::size_t late : plan.writtenLate) {
        auto at = std::find(order.begin(), order.end(), late);
        if (at + 1 < order.end()) std::iter_swap(at, at + 1);
    }
    std::vector<std::size_t> lineOf(track.size(), 0);
    std::size_t line = static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '\n'));
    for (std::size_t k : order) {
        const int copies =
            std::count(plan.duplicated.begin(), plan.duplicated.end(), k) > 0 ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            out.text += records[k] + "\r\n";
            if (c == 0)
                lineOf[k] = ++line;
            else
                ++line;
        }
    }
    out.text += "GXVT0123456789ABCDEF\r\n";

    for (std::size_t k = 0; k < track.size(); ++k) {
        if (k >= plan.gapFrom && k < plan.gapTo) continue;
        out.fixes.push_back(fixes[k]);
        out.lines.push_back(lineOf[k]);
        if (plan.extensions) {
            const std::string values = extensionText(k);
            out.extensionValues["FXA"].push_back(values.substr(0, 3));
            out.extensionValues["SIU"].push_back(values.substr(3, 2));
        }
    }

    int phaseStart = 0;
    bool flown = false;
    for (const FlightPhase& phase : plan.phases) {
        if (inTheAir(phase)) {
            if (!flown) out.takeoffTime = firstTime + phaseStart;
            flown = true;
            out.landingTime = firstTime + phaseStart + phase.seconds;
            out.greatestClimb = std::max(out.greatestClimb, phase.vertical);
            out.greatestSink = std::max(out.greatestSink, -phase.vertical);
            if (phase.kind == FlightPhase::Kind::Glide) {
                out.greatestGlideSpeed = std::max(out.greatestGlideSpeed, phase.speed);
            }
        }
        phaseStart += phase.seconds;
    }
    return out;
}

IgcFlightPlan TypicalFlight(double hours, int interval) {
    using Kind = FlightPhase::Kind;
    IgcFlightPlan plan;
    plan.interval = interval;
    plan.startSecond = 9 * 3600;
    plan.phases.push_back({Kind::Wait, 600, 0, 0, 0});
    plan.phases.push_back({Kind::Glide, 120, 9.0, -1.0, 200});
    // Each cycle climbs 600 m in a thermal and glides 600 m down: 1 to 3 m/s
    // up, at 11 to 13 m/s along; as many as make the flight last hours.
    int seconds = 600 + 120 + 60 + 180 + 300;
    for (int i = 0; i == 0 || seconds < hours * 3600; ++i) {
        const double climb = 1.0 + (i % 5) * 0.5;
        const int thermal = static_cast<int>(600 / climb);
        plan.phases.push_back({Kind::Thermal, thermal, 10.0, climb, 0});
        plan.phases.push_back({Kind::Glide, 500, 11.0 + i % 3, -1.2, (i * 47) % 360 * 1.0});
        seconds += thermal + 500;
    }
    plan.phases.push_back({Kind::Thermal, 60, 14.0, -6.0, 0});  // a spiral down
    plan.phases.push_back({Kind::Glide, 180, 8.0, -1.1, 90});
    plan.phases.push_back({Kind::Walk, 300, 1.2, 0, 180});
    return plan;
}

}  // namespace ventrix
