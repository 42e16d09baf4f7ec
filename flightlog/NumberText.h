// The numbers of a position as every track document prints them: degrees
// fixed-point with six decimals ("%8.6f"), altitude as a plain integer ("%d").
// Call inside a CLocaleScope: the decimal separator is the locale's.
#pragma once

#include <cstdint>
#include <string>

namespace ventrix {

std::string DegreesText(double degrees);
std::string AltitudeText(std::int32_t metres);

// Degrees as a JSON number; null for what JSON has no number for (a point line
// that read as "nan" or "inf").
std::string JsonDegreesText(double degrees);

}  // namespace ventrix
