// Any bytes a logger might send, decoded and written as the job does. The
// sanitizers catch reads past the stored bytes and overflows; the checks
// below catch a document that differs from what was stored.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flightlog/FlightLog.h"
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
