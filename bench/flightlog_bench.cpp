// Decoding and writing a full log: 10000 bytes holding 100 point lines.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "flightlog/FlightLog.h"

using namespace ventrix;

namespace {

// A log of exactly 10000 bytes: the header, 100 points, the end line, padding.
std::string fullLog() {
    std::string log = "<\n1435150608\n";
    char line[64];
    for (int i = 0; i < kMaxTrackPoints; ++i) {
        std::snprintf(line, sizeof line, "%.6f,%.6f,%d\r\n", 8.123456 + i * 0.001,
                      46.654321 + i * 0.0007, 1200 + (i * 37) % 900);
        log += line;
    }
    log += ">END\r\n";
    log.resize(10000, ' ');
    return log;
}

void BM_DecodeFlightLog(benchmark::State& state) {
    const std::string log = fullLog();
    for (auto _ : state) {
        FlightLog flight = DecodeFlightLog(log);
        benchmark::DoNotOptimize(flight);
    }
}
BENCHMARK(BM_DecodeFlightLog);

void BM_FormatKmlTrack(benchmark::State& state) {
    const FlightLog flight = DecodeFlightLog(fullLog());
    for (auto _ : state) benchmark::DoNotOptimize(FormatKmlTrack(flight));
}
BENCHMARK(BM_FormatKmlTrack);

// What a download does once the port is closed: decode, then store the file.
void BM_DecodeAndWrite(benchmark::State& state) {
    char directory[] = "/tmp/ventrix-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string log = fullLog();
    for (auto _ : state) {
        FlightLog flight = DecodeFlightLog(log);
        benchmark::DoNotOptimize(WriteKmlTrackTo(flight, directory));
    }
    std::string file = std::string(directory) + "/1435150608.kml";
    unlink(file.c_str());
    rmdir(directory);
}
BENCHMARK(BM_DecodeAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
