// Any bytes a logger might send, decoded and written as the job does, and
// the same bytes read as an IGC file, its fixes measured and stored as the
// book stores them. The sanitizers catch reads past the stored bytes and
// overflows; the checks below catch a document that differs from what was
// stored, and fixes that break what the reader promises.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "flightbook/FixBlob.h"
#include "flightlog/FlightLog.h"
#include "flightlog/Igc.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TrackFormats.h"
#include "job/Protocol.h"

using namespace ventrix;

namespace {

std::string workDirectory;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_flightlog: %s\n", what);
    abort();
}

// The GPX and GeoJSON documents hold no control byte but their line feeds,
// whatever the header held: XML and JSON could not be read otherwise.
bool onlyLineFeedControls(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return false;
    }
    return true;
}

bool sameFix(const TimedFix& a, const TimedFix& b) {
    return a.time == b.time && a.latitude == b.latitude && a.longitude == b.longitude &&
           a.valid == b.valid && a.pressureAltitude == b.pressureAltitude &&
           a.gnssAltitude == b.gnssAltitude;
}

// Fixes in time order, each time once, on the Earth, one extension value per
// fix; figures within the file; the stored form gives them back.
void checkIgc(std::string_view bytes) {
    const IgcReadResult read = ReadIgc(bytes);
    const std::vector<TimedFix>& fixes = read.file.fixes;
    if ((read.status == IgcReadStatus::Read) == fixes.empty()) fail("IGC status and fixes differ");
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        if (i > 0 && fixes[i].time <= fixes[i - 1].time) fail("IGC fixes out of time order");
        if (std::abs(fixes[i].latitude) > 90 || std::abs(fixes[i].longitude) > 180)
            fail("IGC fix off the Earth");
    }
    for (const auto& [code, values] : read.file.extensionValues) {
        if (values.size() != fixes.size()) fail("IGC extension values not one per fix");
    }
    for (std::size_t i = 1; i < read.warnings.size(); ++i) {
        if (read.warnings[i].line < read.warnings[i - 1].line) fail("IGC warnings out of order");
    }
    if (!fixes.empty()) {
        const TimedFigures f = ComputeTimedFigures(fixes);
        if (f.airtimeSeconds < 0 || f.airtimeSeconds > f.fileSeconds) fail("airtime beyond file");
        if (f.landingIndex >= fixes.size() || f.takeoffIndex > f.landingIndex)
            fail("takeoff or landing out of the fixes");
    }
    const DecodedFixes back = DecodeFixes(EncodeFixes(fixes));
    if (!back.error.empty() || back.fixes.size() != fixes.size() ||
        !std::equal(fixes.begin(), fixes.end(), back.fixes.begin(), sameFix)) {
        fail("stored fixes differ from the read ones");
    }
    // Any bytes as a stored track: read or refused.
    const DecodedFixes stored = DecodeFixes(bytes);
    if (!stored.error.empty() && !stored.fixes.empty()) fail("refused blob gave fixes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/dev/shm/ventrix-fuzz-XXXXXX";
    char fallback[] = "/tmp/ventrix-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) dir = mkdtemp(fallback);
    if (dir == nullptr) fail("no temporary directory");
    workDirectory = dir;
    std::atexit([] { rmdir(workDirectory.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkIgc({reinterpret_cast<const char*>(data), size});
    // The job's buffer holds at most kReceiveBufferSize bytes; the copy is exactly
    // as long as the input so that any read beyond it is caught.
    if (size > kReceiveBufferSize) return 0;
    std::vector<char> buffer(data, data + size);
    FlightLog log = DecodeFlightLog({buffer.data(), buffer.size()});

    if (log.pointCount < 0 || log.pointCount > kMaxTrackPoints) fail("point count out of range");
    if (std::memchr(log.headerText, '\0', sizeof log.headerText) == nullptr)
        fail("header unterminated");
    if (log.dateTime.month < 0 || log.dateTime.month > 12) fail("month out of range");
    if (log.pointCount == 0) return 0;

    if (!onlyLineFeedControls(ventrix::FormatGpxTrack(log))) fail("control byte in the GPX");
    if (!onlyLineFeedControls(ventrix::FormatGeoJsonTrack(log, {})))
        fail("control byte in the GeoJSON");

    KmlWriteResult result = WriteKmlTrackTo(log, workDirectory.c_str());
    if (result.status != KmlWriteStatus::Written) return 0;
    std::string path = workDirectory + "/" + result.fileName;
    std::ifstream in(path, std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stored != FormatKmlTrack(log)) fail("stored document differs from the formatted one");
    if (unlink(path.c_str()) != 0) fail("written file is not where its name says");
    return 0;
}
