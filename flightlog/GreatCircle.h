// Distances on a sphere (haversine): exact enough for a flight's few hundred
// kilometres, and the same number on every machine for the same points.
#pragma once

#include "flightlog/FlightLog.h"

namespace ventrix {

// The sphere the distances are measured on: the Earth's mean radius.
inline constexpr double kEarthRadiusMetres = 6371008.8;

// The great-circle distance between two places given in degrees, in metres.
double GreatCircleMetres(double fromLatitude, double fromLongitude, double toLatitude,
                         double toLongitude);

// The same between two decoded points.
double GreatCircleMetres(const TrackPoint& from, const TrackPoint& to);

}  // namespace ventrix
