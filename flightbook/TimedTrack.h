// A flight with a time on every fix (an IGC file's) as the book keeps it:
// every fix in a blob (FixBlob.h), the figures of every fix, the timed
// figures in columns of their own, and a log of the point table's size,
// simplified from the fixes, for what draws or writes a FlightLog (the
// drawings, the KML document). The logger's flights have none of this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flightbook/Figures.h"
#include "flightlog/FlightLog.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TimedFix.h"

namespace ventrix {

// The timed figures as a summary holds them: read from the book's index
// with the other figures, no fix decoded.
struct TimedSummary {
    std::int64_t fixCount = 0;
    bool flew = false;             // a takeoff and a landing were found
    std::int64_t takeoffTime = 0;  // seconds since the Unix epoch, UTC; 0 unless flew
    std::int64_t landingTime = 0;
    std::int64_t airtimeSeconds = 0;  // measured: landing - takeoff, 0 unless flew
    std::int64_t fileSeconds = 0;     // the first fix to the last
    double greatestClimb = 0.0;       // metres per second over 20 s
    double greatestSink = 0.0;
    double greatestGroundSpeed = 0.0;
    AltitudeSource altitude = AltitudeSource::Gnss;
};

TimedSummary SummaryOfTimed(const TimedFigures& figures, std::size_t fixCount);

// "gnss", "pressure" or "mixed": as the book stores it and --json shows it.
const char* AltitudeSourceName(AltitudeSource source);
AltitudeSource AltitudeSourceNamed(std::string_view name);

// At most kMaxTrackPoints fixes, evenly spaced over the track, the first and
// the last among them, each at its measured altitude; the header is the
// first fix's time and date as the logger writes its own ("HHMMDDMMYY"),
// the start the first fix's minute in UTC.
FlightLog SimplifiedLog(std::span<const TimedFix> fixes);

// Minutes since the Unix epoch of a start's fields, and back as "YYYY-MM-DDTHH:MMZ".
std::int64_t MinutesSinceEpoch(const LogDateTime& start);
std::string StartTextOfMinutes(std::int64_t minutes);

// The airtime a flight is counted with: the one the pilot entered, else the
// measured one of a timed flight that flew; nothing when neither is known.
std::optional<std::int64_t> CountedAirtime(const std::optional<std::int64_t>& entered,
                                           const std::optional<TimedSummary>& timed);

}  // namespace ventrix
