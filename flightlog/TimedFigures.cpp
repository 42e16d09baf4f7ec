#include "flightlog/TimedFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "flightlog/GreatCircle.h"

namespace ventrix {

namespace {

double groundMetres(const TimedFix& from, const TimedFix& to) {
    return GreatCircleMetres(from.latitude, from.longitude, to.latitude, to.longitude);
}

// Metres per second up (negative: down) from one fix to a later one;
// nothing where the two are measured by different altitudes.
std::optional<double> verticalSpeed(const TimedFix& from, const TimedFix& to) {
    if (AltitudeSourceOf(from) != AltitudeSourceOf(to)) return std::nullopt;
    return static_cast<double>(std::int64_t{AltitudeOf(to)} - AltitudeOf(from)) /
           static_cast<double>(to.time - from.time);
}

std::optional<double> groundSpeed(const TimedFix& from, const TimedFix& to) {
    if (!from.valid || !to.valid) return std::nullopt;
    return groundMetres(from, to) / static_cast<double>(to.time - from.time);
}

bool moves(const TimedFix& from, const TimedFix& to) {
    const std::optional<double> ground = groundSpeed(from, to);
    const std::optional<double> vertical = verticalSpeed(from, to);
    return (ground && *ground > kMovingGroundSpeed) ||
           (vertical && std::abs(*vertical) > kMovingVerticalSpeed);
}

// Sets flew, the takeoff and the landing from the runs of moving steps.
void findFlight(std::span<const TimedFix> fixes, TimedFigures& f) {
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= fixes.size(); ++i) {
        if (i < fixes.size() && moves(fixes[i - 1], fixes[i])) continue;
        // The run of moving steps from runStart ends at fix i - 1.
        const std::size_t runEnd = i - 1;
        if (fixes[runEnd].time - fixes[runStart].time >= kSustainedMovementSeconds) {
            if (!f.flew) f.takeoffIndex = runStart;
            f.landingIndex = runEnd;
            f.flew = true;
        }
        runStart = i;
    }
}

// The greatest climb, sink and ground speed over the windows from first to
// last: each from a fix to the first fix kFigureWindowSeconds or more after it.
void measureWindows(std::span<const TimedFix> fixes, std::size_t first, std::size_t last,
                    TimedFigures& f) {
    std::size_t end = first;
    for (std::size_t start = first; start < last; ++start) {
        while (end <= last && fixes[end].time - fixes[start].time < kFigureWindowSeconds) ++end;
        if (end > last) break;
        // Steps before the last one are shorter than the window: only it can be a gap.
        if (fixes[end].time - fixes[end - 1].time > kFixGapSeconds) continue;
        if (std::optional<double> v = verticalSpeed(fixes[start], fixes[end])) {
            f.greatestClimb = std::max(f.greatestClimb, *v);
            f.greatestSink = std::max(f.greatestSink, -*v);
        }
        if (std::optional<double> g = groundSpeed(fixes[start], fixes[end])) {
            f.greatestGroundSpeed = std::max(f.greatestGroundSpeed, *g);
        }
    }
}

AltitudeSource sourceOfAll(std::span<const TimedFix> fixes) {
    const AltitudeSource first = AltitudeSourceOf(fixes.front());
    const bool alike = std::all_of(fixes.begin(), fixes.end(), [first](const TimedFix& fix) {
        return AltitudeSourceOf(fix) == first;
    });
    return alike ? first : AltitudeSource::Mixed;
}

}  // namespace

AltitudeSource AltitudeSourceOf(const TimedFix& fix) {
    return fix.valid && fix.gnssAltitude != 0 ? AltitudeSource::Gnss : AltitudeSource::Pressure;
}

std::int32_t AltitudeOf(const TimedFix& fix) {
    return AltitudeSourceOf(fix) == AltitudeSource::Gnss ? fix.gnssAltitude : fix.pressureAltitude;
}

TimedFigures ComputeTimedFigures(std::span<const TimedFix> fixes) {
    TimedFigures f;
    f.fileSeconds = fixes.back().time - fixes.front().time;
    f.altitude = sourceOfAll(fixes);
    findFlight(fixes, f);
    if (!f.flew) f.landingIndex = fixes.size() - 1;
    f.takeoffTime = fixes[f.takeoffIndex].time;
    f.landingTime = fixes[f.landingIndex].time;
    if (f.flew) f.airtimeSeconds = f.landingTime - f.takeoffTime;
    measureWindows(fixes, f.takeoffIndex, f.landingIndex, f);
    return f;
}

}  // namespace ventrix
