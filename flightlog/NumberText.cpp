#include "flightlog/NumberText.h"

#include <cmath>

namespace ventrix {

std::string DegreesText(double degrees) { return PrintedText("%8.6f", degrees); }

std::string AltitudeText(std::int32_t metres) { return std::to_string(metres); }

std::string JsonDegreesText(double degrees) {
    return std::isfinite(degrees) ? DegreesText(degrees) : "null";
}

}  // namespace ventrix
