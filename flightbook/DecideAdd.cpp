#include "flightbook/DecideAdd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flightlog/CLocale.h"
#include "flightlog/GreatCircle.h"
#include "flightlog/NumberText.h"

namespace ventrix {

namespace {

// How much of a flight a copy holds: raw bytes over a KML file, a complete
// log over one cut short. A KML file says nothing of the end line.
enum class Fullness { KmlFile = 1, CutShort = 2, Complete = 3 };

Fullness fullnessOf(const FlightCopy& copy) {
    if (copy.source == FlightSource::Kml) return Fullness::KmlFile;
    return copy.complete == true ? Fullness::Complete : Fullness::CutShort;
}

bool sameStart(const LogDateTime& a, const LogDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute;
}

// True when the first positions of longer are those of shorter.
bool startsWith(const std::vector<std::string>& longer, const std::vector<std::string>& shorter) {
    return shorter.size() <= longer.size() &&
           std::equal(shorter.begin(), shorter.end(), longer.begin());
}

AddDecision updated(const FlightCopy& stored) {
    const AddReason reason =
        stored.source == FlightSource::Kml ? AddReason::RawOfKmlFlight : AddReason::Continues;
    return {AddOutcome::Updated, reason, stored.id};
}

// samePositions: the stored copy holds what the added one holds, no more.
AddDecision fullerThere(const FlightCopy& added, const FlightCopy& stored, bool samePositions) {
    const bool rawThere =
        samePositions && added.source == FlightSource::Kml && stored.source != FlightSource::Kml;
    return {AddOutcome::FullerCopyThere,
            rawThere ? AddReason::RawCaptureThere : AddReason::FullerCopy, stored.id};
}

// The decision one stored copy makes, if it is the same flight.
std::optional<AddDecision> decideAgainst(const FlightCopy& added, const FlightCopy& stored) {
    const bool timed = added.source == FlightSource::Igc;
    if (timed != (stored.source == FlightSource::Igc)) return std::nullopt;
    if (timed) {
        if (added.fixes != stored.fixes) return std::nullopt;
        return AddDecision{AddOutcome::AlreadyThere, AddReason::SameFixes, stored.id};
    }
    const Fullness mine = fullnessOf(added);
    const Fullness theirs = fullnessOf(stored);
    if (added.positions == stored.positions) {
        if (mine > theirs) return updated(stored);
        if (mine == theirs) {
            return AddDecision{AddOutcome::AlreadyThere, AddReason::SamePositions, stored.id};
        }
        return fullerThere(added, stored, true);
    }
    // A copy cut short is the start of the flight that continues it; two
    // complete logs of one start that differ are two flights.
    if (startsWith(added.positions, stored.positions) && mine == Fullness::Complete &&
        theirs != Fullness::Complete) {
        return updated(stored);
    }
    if (startsWith(stored.positions, added.positions) && mine != Fullness::Complete) {
        return fullerThere(added, stored, false);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> PositionsAsWritten(const FlightLog& log) {
    CLocaleScope cLocale;
    std::vector<std::string> positions;
    positions.reserve(static_cast<std::size_t>(log.pointCount));
    for (int i = 0; i < log.pointCount; ++i) {
        const TrackPoint& p = log.points[i];
        positions.push_back(DegreesText(p.longitude) + "," + DegreesText(p.latitude) + "," +
                            AltitudeText(p.altitude));
    }
    return positions;
}

AddDecision DecideAdd(const FlightCopy& added, const std::vector<FlightCopy>& stored) {
    for (const FlightCopy& copy : stored) {
        if (sameStart(copy.start, added.start) && copy.bytes == added.bytes) {
            return {AddOutcome::AlreadyThere, AddReason::SameBytes, copy.id};
        }
    }
    for (const FlightCopy& copy : stored) {
        if (!sameStart(copy.start, added.start)) continue;
        if (std::optional<AddDecision> decision = decideAgainst(added, copy)) return *decision;
    }
    return {};
}

std::optional<NearbyFlight> OtherInstrumentFlight(const LaunchFacts& added,
                                                  const std::vector<LaunchFacts>& others) {
    std::optional<NearbyFlight> closest;
    for (const LaunchFacts& other : others) {
        if (other.id == added.id || other.timed == added.timed) continue;
        const std::int64_t minutes = std::llabs(other.startMinutes - added.startMinutes);
        const double metres = GreatCircleMetres(other.launch, added.launch);
        if (minutes > kOtherInstrumentMinutes || !(metres <= kOtherInstrumentMetres)) continue;
        if (!closest || minutes < closest->minutes) {
            closest = NearbyFlight{other.id, minutes, std::llround(metres)};
        }
    }
    return closest;
}

}  // namespace ventrix
