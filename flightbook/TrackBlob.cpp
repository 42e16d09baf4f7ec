#include "flightbook/TrackBlob.h"

#include <bit>
#include <cstdint>

namespace ventrix {

namespace {

// Longitude, latitude, altitude, and whether the point line held numbers at
// all: a line such as "hello" decodes as 0,0 but is no place.
constexpr std::size_t kPositionBytes = 8 + 8 + 4 + 1;

template <typename Word>
void putWord(std::string& out, Word word) {
    for (std::size_t i = 0; i < sizeof word; ++i) {
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
    }
}

template <typename Word>
Word wordAt(std::string_view bytes, std::size_t at) {
    Word word = 0;
    for (std::size_t i = 0; i < sizeof word; ++i) {
        word |= static_cast<Word>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return word;
}

}  // namespace

std::string EncodeTrack(const FlightLog& log) {
    std::string blob;
    blob.reserve(kPositionBytes * static_cast<std::size_t>(log.pointCount));
    for (int i = 0; i < log.pointCount; ++i) {
        const TrackPoint& p = log.points[i];
        putWord(blob, std::bit_cast<std::uint64_t>(p.longitude));
        putWord(blob, std::bit_cast<std::uint64_t>(p.latitude));
        putWord(blob, static_cast<std::uint32_t>(p.altitude));
        blob += p.heldNumbers ? '\1' : '\0';
    }
    return blob;
}

bool DecodeTrack(std::string_view blob, FlightLog& log) {
    const std::size_t count = blob.size() / kPositionBytes;
    if (blob.size() % kPositionBytes != 0 || count < 1 || count > kMaxTrackPoints) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * kPositionBytes;
        TrackPoint& p = log.points[i];
        p.longitude = std::bit_cast<double>(wordAt<std::uint64_t>(blob, at));
        p.latitude = std::bit_cast<double>(wordAt<std::uint64_t>(blob, at + 8));
        p.altitude = static_cast<std::int32_t>(wordAt<std::uint32_t>(blob, at + 16));
        p.heldNumbers = blob[at + 20] != '\0';
    }
    log.pointCount = static_cast<std::int32_t>(count);
    return true;
}

}  // namespace ventrix
