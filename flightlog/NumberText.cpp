#include "flightlog/NumberText.h"

#include <cmath>
#include <cstdio>

std::string ventrix::DegreesText(double degrees) {
    // A %f of the largest double has 316 characters: ask how many first.
    int length = std::snprintf(nullptr, 0, "%8.6f", degrees);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%8.6f", degrees);
    return text;
}

std::string ventrix::AltitudeText(std::int32_t metres) { return std::to_string(metres); }

std::string ventrix::JsonDegreesText(double degrees) {
    return std::isfinite(degrees) ? DegreesText(degrees) : "null";
}
