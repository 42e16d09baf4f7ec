#include "flightbook/TimedTrack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "flightlog/UtcTime.h"

namespace ventrix {

namespace {

// clang-format off
constexpr struct {
    AltitudeSource source;
    const char* name;
} kAltitudeSourceNames[] = {
    {AltitudeSource::Gnss,     "gnss"},
    {AltitudeSource::Pressure, "pressure"},
    {AltitudeSource::Mixed,    "mixed"},
};
// clang-format on

}  // namespace

TimedSummary SummaryOfTimed(const TimedFigures& f, std::size_t fixCount) {
    TimedSummary s;
    s.fixCount = static_cast<std::int64_t>(fixCount);
    s.flew = f.flew;
    if (f.flew) {
        s.takeoffTime = f.takeoffTime;
        s.landingTime = f.landingTime;
        s.airtimeSeconds = f.airtimeSeconds;
    }
    s.fileSeconds = f.fileSeconds;
    s.greatestClimb = f.greatestClimb;
    s.greatestSink = f.greatestSink;
    s.greatestGroundSpeed = f.greatestGroundSpeed;
    s.altitude = f.altitude;
    return s;
}

const char* AltitudeSourceName(AltitudeSource source) {
    for (const auto& entry : kAltitudeSourceNames) {
        if (entry.source == source) return entry.name;
    }
    return "gnss";
}

AltitudeSource AltitudeSourceNamed(std::string_view name) {
    for (const auto& entry : kAltitudeSourceNames) {
        if (name == entry.name) return entry.source;
    }
    return AltitudeSource::Gnss;
}

FlightLog SimplifiedLog(std::span<const TimedFix> fixes) {
    FlightLog log;
    const std::size_t count = fixes.size();
    const std::size_t kept = std::min<std::size_t>(count, kMaxTrackPoints);
    for (std::size_t i = 0; i < kept; ++i) {
        // Evenly spaced by index, the first and the last fix always kept.
        const std::size_t at = kept == 1 ? 0 : i * (count - 1) / (kept - 1);
        const TimedFix& fix = fixes[at];
        log.points[i] = {fix.longitude, fix.latitude, AltitudeOf(fix)};
    }
    log.pointCount = static_cast<std::int32_t>(kept);
    const UtcFields t = UtcFieldsOf(count > 0 ? fixes[0].time : 0);
    log.dateTime = {t.minute, t.hour, t.year, t.month, t.day};
    std::snprintf(log.headerText, sizeof log.headerText, "%02d%02d%02d%02d%02d", t.hour, t.minute,
                  t.day, t.month, t.year % 100);
    return log;
}

std::int64_t MinutesSinceEpoch(const LogDateTime& t) {
    using namespace std::chrono;
    const sys_days day{year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                      std::chrono::day{static_cast<unsigned>(t.day)}}};
    return std::int64_t{day.time_since_epoch().count()} * 24 * 60 + t.hour * 60 + t.minute;
}

std::string StartTextOfMinutes(std::int64_t minutes) {
    return UtcTimeText(minutes * 60).substr(0, 16) + "Z";
}

std::optional<std::int64_t> CountedAirtime(const std::optional<std::int64_t>& entered,
                                           const std::optional<TimedSummary>& timed) {
    if (entered) return entered;
    if (timed && timed->flew) return timed->airtimeSeconds;
    return std::nullopt;
}

}  // namespace ventrix
