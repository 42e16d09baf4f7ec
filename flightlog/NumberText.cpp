#include "flightlog/NumberText.h"

#include <cmath>

std::string ventrix::DegreesText(double degrees) { return PrintedText("%8.6f", degrees); }

std::string ventrix::AltitudeText(std::int32_t metres) { return std::to_string(metres); }

std::string ventrix::JsonDegreesText(double degrees) {
    return std::isfinite(degrees) ? DegreesText(degrees) : "null";
}
