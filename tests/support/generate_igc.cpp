// Writes a generated flight as an IGC file, for timing a whole program on one:
//   generate_igc HOURS INTERVAL FILE
// (a flight of about HOURS hours with a fix every INTERVAL seconds).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/IgcGenerator.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_igc HOURS INTERVAL FILE\n");
        return 2;
    }
    const double hours = std::atof(argv[1]);
    const int interval = std::atoi(argv[2]);
    if (hours <= 0 || interval <= 0) {
        std::fprintf(stderr, "generate_igc: HOURS and INTERVAL must be above 0\n");
        return 2;
    }
    const ventrix::GeneratedIgc flight =
        ventrix::GenerateIgc(ventrix::TypicalFlight(hours, interval));
    std::ofstream out(argv[3], std::ios::binary);
    out << flight.text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "generate_igc: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%zu fixes\n", flight.fixes.size());
    return 0;
}
