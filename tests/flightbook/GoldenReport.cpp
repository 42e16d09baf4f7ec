// Makes the flight book's page from log files, numbered 1 up in the order
// given, for the browser test:
//   flightbook_golden_report OUTPUT.html LOG...
#include <cstdio>
#include <string>
#include <vector>

#include "flightbook/Report.h"
#include "tests/support/Files.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.html LOG...\n", argv[0]);
        return 2;
    }
    std::vector<ventrix::ReportFlight> flights;
    for (int i = 2; i < argc; ++i) {
        std::string bytes = ReadFileBytes(argv[i]);
        ventrix::ReportFlight flight;
        flight.id = i - 1;
        flight.log = DecodeFlightLog(bytes.data(), bytes.size());
        if (flight.log.pointCount < 1) {
            std::fprintf(stderr, "%s: no position\n", argv[i]);
            return 1;
        }
        flight.figures = ventrix::ComputeFigures(flight.log);
        flights.push_back(flight);
    }
    return WriteFileBytes(argv[1], ventrix::FormatFlightBookReport(flights)) ? 0 : 1;
}
