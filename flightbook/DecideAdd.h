// Which copy of a flight the book keeps, decided over facts alone: the copy
// being added and the stored copies of the same start. The caller gathers
// them from the book and carries the decision out.
//
// Two copies are one flight when their start and their positions as the
// track documents write them (six decimals, whole metres) agree, whatever
// their header or file name: a raw capture and the KML file written from it
// are one flight. The copy with more of the flight is kept: the raw bytes
// over a KML file, a complete log over an incomplete one. An IGC file is
// one flight with another IGC file of the same fixes only: a recorder's file
// and the logger's log of one flight are two instruments' flights.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightlog/FlightLog.h"

namespace ventrix {

// Igc: a flight recorder's IGC file, with a time on every fix.
enum class FlightSource { Raw, Download, Kml, Igc };

enum class AddOutcome {
    Added,            // a flight of its own
    Updated,          // the copy added has more of a stored flight: it replaces it
    AlreadyThere,     // the stored copy is as full as the one added
    FullerCopyThere,  // the stored copy has more of the flight
};

enum class AddReason {
    OwnFlight,        // Added
    Continues,        // Updated: a complete log that continues an incomplete one
    RawOfKmlFlight,   // Updated: the raw capture of a flight stored from a KML file
    SameBytes,        // AlreadyThere
    SamePositions,    // AlreadyThere: the same start and positions, other bytes
    SameFixes,        // AlreadyThere: an IGC file of the same fixes, other bytes
    FullerCopy,       // FullerCopyThere
    RawCaptureThere,  // FullerCopyThere: a KML file of a flight stored from its raw capture
};

struct AddDecision {
    AddOutcome outcome = AddOutcome::Added;
    AddReason reason = AddReason::OwnFlight;
    std::int64_t id = 0;  // the stored flight updated or found; 0 when added
};

// One copy of a flight as the rule sees it.
struct FlightCopy {
    std::int64_t id = 0;  // in the book; 0 for the copy being added
    FlightSource source = FlightSource::Raw;
    std::optional<bool> complete;  // unknown for a KML file
    LogDateTime start;
    std::vector<std::string> positions;  // as written, "lon,lat,alt"
    std::string bytes;
    std::string fixes;  // every fix (FixBlob) of an IGC file; empty for the logger's
};

// Two instruments on one flight (an IGC file beside the logger's log) are
// two flights of the book; one added near a flight of the other kind is
// said, so that the pilot can remove one.
inline constexpr std::int64_t kOtherInstrumentMinutes = 10;  // between the starts
inline constexpr double kOtherInstrumentMetres = 300.0;      // between the Launches

struct LaunchFacts {
    std::int64_t id = 0;
    bool timed = false;             // from an IGC file
    std::int64_t startMinutes = 0;  // since the Unix epoch
    TrackPoint launch;
};

struct NearbyFlight {
    std::int64_t id = 0;
    std::int64_t minutes = 0;  // between the two starts
    std::int64_t metres = 0;   // between the two Launches, rounded
};

// The closest in time of others that is of the other kind than added and
// within both limits; nothing when none is.
std::optional<NearbyFlight> OtherInstrumentFlight(const LaunchFacts& added,
                                                  const std::vector<LaunchFacts>& others);

// The positions of log as the track documents write them.
std::vector<std::string> PositionsAsWritten(const FlightLog& log);

// stored: the book's copies, oldest id first (others than of added's start
// are passed over).
AddDecision DecideAdd(const FlightCopy& added, const std::vector<FlightCopy>& stored);

}  // namespace ventrix
