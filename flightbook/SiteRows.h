// The book's sites as rows: finding the site of a Launch (the rule is
// SiteOfLaunch's) and making a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "flightbook/Sqlite.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

// The site a flight launched at gets: the nearest of the book's sites within
// reach, else a new "Unnamed site N" at the Launch. Inside a transaction.
std::int64_t SiteForLaunch(SqliteDatabase& db, const TrackPoint& launch);

// A new site at a position; nothing for name gives it "Unnamed site N".
std::int64_t MakeSite(SqliteDatabase& db, const std::optional<std::string>& name,
                      const TrackPoint& at);

}  // namespace ventrix
