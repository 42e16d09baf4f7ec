#include "flightbook/ReportText.h"

#include "flightlog/NumberText.h"

namespace ventrix {

std::string Formatted(const char* format, double value) { return PrintedText(format, value); }

std::string Formatted(const char* format, long long value) { return PrintedText(format, value); }

}  // namespace ventrix
