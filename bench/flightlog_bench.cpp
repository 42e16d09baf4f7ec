// Decoding and writing a full log: 10000 bytes holding 100 point lines; and
// what the book does with an IGC file of ten hours at a fix a second (36,000
// fixes): read it, measure it, encode its fixes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "flightbook/FixBlob.h"
#include "flightlog/FlightLog.h"
#include "flightlog/Igc.h"
#include "flightlog/TimedFigures.h"
#include "tests/support/IgcGenerator.h"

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

const std::string& tenHourIgc() {
    static const std::string text = GenerateIgc(TypicalFlight(10, 1)).text;
    return text;
}

void BM_ReadIgc(benchmark::State& state) {
    const std::string& text = tenHourIgc();
    for (auto _ : state) benchmark::DoNotOptimize(ReadIgc(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadIgc)->Unit(benchmark::kMillisecond);

// All the book's add needs of the file but the database.
void BM_ReadMeasureAndEncodeIgc(benchmark::State& state) {
    const std::string& text = tenHourIgc();
    std::size_t fixes = 0;
    std::size_t blobBytes = 0;
    for (auto _ : state) {
        const IgcReadResult read = ReadIgc(text);
        benchmark::DoNotOptimize(ComputeTimedFigures(read.file.fixes));
        const std::string blob = EncodeFixes(read.file.fixes);
        fixes = read.file.fixes.size();
        blobBytes = blob.size();
        benchmark::DoNotOptimize(blob);
    }
    state.counters["fixes"] = static_cast<double>(fixes);
    state.counters["blob_bytes"] = static_cast<double>(blobBytes);
}
BENCHMARK(BM_ReadMeasureAndEncodeIgc)->Unit(benchmark::kMillisecond);

void BM_DecodeFixes(benchmark::State& state) {
    const std::string blob = EncodeFixes(ReadIgc(tenHourIgc()).file.fixes);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFixes(blob));
}
BENCHMARK(BM_DecodeFixes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
