// One fix of a track that records time: where, when, at what altitudes. The
// IGC reader gives these, the timed figures and the book's stored form of a
// track take them.
#pragma once

#include <cstdint>

namespace ventrix {

// A step between fixes longer than this is a gap in the track: the reader
// says so, and no figure is averaged across one.
inline constexpr std::int64_t kFixGapSeconds = 60;

struct TimedFix {
    std::int64_t time = 0;   // seconds since the Unix epoch, UTC
    double latitude = 0.0;   // degrees, north positive
    double longitude = 0.0;  // degrees, east positive
    // True for a three-dimensional fix; false for a fix of two dimensions or
    // none, whose GNSS altitude (and often position) says nothing.
    bool valid = false;
    std::int32_t pressureAltitude = 0;  // metres, against the standard atmosphere
    std::int32_t gnssAltitude = 0;      // metres, above the ellipsoid or the geoid
};

}  // namespace ventrix
