// Synthetic flights written as IGC files, with what a reader must find in
// them: every fix as written, when the glider took off and landed, and the
// greatest climb, sink and speed the plan flies. The track is laid on a
// sphere of the Earth's mean radius: a glide is a great circle, so the
// distance it covers is its speed times its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flightlog/TimedFix.h"

namespace ventrix {

// One part of a generated track, flown from where the part before ended.
struct FlightPhase {
    enum class Kind {
        Wait,     // on the ground, still but for a metre of GPS noise
        Walk,     // on the ground, straight along bearing
        Glide,    // in the air, straight along bearing
        Thermal,  // in the air, circling to the right at speed, one turn in 24 s
    };
    Kind kind = Kind::Wait;
    int seconds = 0;
    double speed = 0.0;     // metres per second over the ground
    double vertical = 0.0;  // metres per second, up positive (0 on the ground)
    double bearing = 0.0;   // degrees from north, of a walk or a glide
};

enum class IgcDateForm {
    Old,  // HFDTE150608
    New,  // HFDTEDATE:150608,01
};

struct IgcFlightPlan {
    int year = 2008;
    int month = 6;
    int day = 15;
    int startSecond = 11 * 3600;  // the first fix's time of day, UTC
    int interval = 1;             // seconds from one fix to the next
    double latitude = 46.5;       // where the track begins
    double longitude = 8.0;
    double altitude = 1500.0;    // GNSS, where the track begins
    int pressureBelowGnss = 40;  // the pressure altitude is this much lower
    std::vector<FlightPhase> phases;
    IgcDateForm dateForm = IgcDateForm::Old;
    bool extensions = false;  // an I record of FXA (bytes 36-38) and SIU (39-40)
    // Faults, each by the index of a fix in the whole planned track.
    std::size_t invalidFrom = 0;  // fixes from here to invalidTo are 'V', GNSS altitude 0
    std::size_t invalidTo = 0;
    std::vector<std::size_t> duplicated;   // written twice, one line after the other
    std::vector<std::size_t> writtenLate;  // written after the fix that follows it
    std::size_t gapFrom = 0;               // fixes from here to gapTo are not written
    std::size_t gapTo = 0;
};

struct GeneratedIgc {
    std::string text;  // the file, lines ending in CR LF
    // Each fix written, once, in time order, as the file holds it (positions
    // to the thousandth of a minute, altitudes to the metre).
    std::vector<TimedFix> fixes;
    std::vector<std::size_t> lines;  // the line of each fix (the first, if written twice)
    std::map<std::string, std::vector<std::string>> extensionValues;  // per fix, by code
    std::int64_t takeoffTime = 0;                                     // the first second in the air
    std::int64_t landingTime = 0;                                     // the last second in the air
    // Of the phases in the air, the strongest climb and sink (m/s) and the
    // fastest glide (m/s): what a 20 s average within one phase gives.
    double greatestClimb = 0.0;
    double greatestSink = 0.0;
    double greatestGlideSpeed = 0.0;
};

GeneratedIgc GenerateIgc(const IgcFlightPlan& plan);

// A flight of about hours with a wait on launch, thermals and glides
// between them, a landing and a walk, at one fix every interval seconds.
IgcFlightPlan TypicalFlight(double hours, int interval);

}  // namespace ventrix
