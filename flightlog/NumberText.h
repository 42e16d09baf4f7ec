// The numbers of a position as every track document prints them: degrees
// fixed-point with six decimals ("%8.6f"), altitude as a plain integer ("%d").
// Call inside a CLocaleScope: the decimal separator is the locale's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ventrix {

// format and args through snprintf, whole however long (a "%f" of the largest
// double has 316 characters): the one way every document prints numbers.
template <typename... Args>
std::string PrintedText(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

std::string DegreesText(double degrees);
std::string AltitudeText(std::int32_t metres);

// Degrees as a JSON number; null for what JSON has no number for (a point line
// that read as "nan" or "inf").
std::string JsonDegreesText(double degrees);

}  // namespace ventrix
