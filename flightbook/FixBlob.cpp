// Differences of consecutive fixes are small (a second, a few metres), so
// most fit in one byte each: about five bytes a fix. The decoder trusts
// nothing: every number is bounded before it is used.
#include "flightbook/FixBlob.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "flightlog/Igc.h"
#include "flightlog/Positions.h"

namespace ventrix {

namespace {

constexpr char kVersion = 1;
constexpr auto kUnitsPerDegree = static_cast<double>(kIgcUnitsPerDegree);
constexpr std::int64_t kLatitudeUnits =
    static_cast<std::int64_t>(kLatitudeLimit) * kIgcUnitsPerDegree;
constexpr std::int64_t kLongitudeUnits =
    static_cast<std::int64_t>(kLongitudeLimit) * kIgcUnitsPerDegree;
constexpr std::size_t kChecksumBytes = 4;
// Five numbers a fix, each at least a byte.
constexpr std::size_t kLeastFixBytes = 5;
constexpr std::size_t kMostVarintBytes = 10;

std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// FNV-1a of 32 bits: enough to tell a damaged blob from a whole one.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

std::int64_t units(double degrees) { return std::llround(degrees * kUnitsPerDegree); }

// The numbers of a fix, as differences from the fix before.
struct FixNumbers {
    std::int64_t time = 0;
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    std::int64_t pressureAltitude = 0;
    std::int64_t gnssAltitude = 0;
};

FixNumbers numbersOf(const TimedFix& fix) {
    return {fix.time, units(fix.latitude), units(fix.longitude), fix.pressureAltitude,
            fix.gnssAltitude};
}

class BlobReader {
  public:
    explicit BlobReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> varint() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < kMostVarintBytes; ++i) {
            if (at_ == bytes_.size()) return fail("the stored track ends inside a number");
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            if (i == kMostVarintBytes - 1 && byte > 1) return fail("a number is beyond 64 bits");
            value |= std::uint64_t{byte & 0x7Fu} << (7 * i);
            if (byte < 0x80) return value;
        }
        return fail("a number is beyond 64 bits");
    }

    std::optional<std::int64_t> signedVarint() {
        std::optional<std::uint64_t> value = varint();
        return value ? std::optional<std::int64_t>(unzigzag(*value)) : std::nullopt;
    }

    std::size_t left() const { return bytes_.size() - at_; }

    std::nullopt_t fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return std::nullopt;
    }

    const std::string& error() const { return error_; }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

// The next fix, from the one before (whose numbers are in previous).
std::optional<TimedFix> readFix(BlobReader& reader, FixNumbers& previous) {
    std::optional<std::uint64_t> timeAndValidity = reader.varint();
    std::optional<std::int64_t> latitude = reader.signedVarint();
    std::optional<std::int64_t> longitude = reader.signedVarint();
    std::optional<std::int64_t> pressure = reader.signedVarint();
    std::optional<std::int64_t> gnss = reader.signedVarint();
    if (!gnss) return std::nullopt;  // the reader holds why
    // Sums in unsigned arithmetic: a damaged difference wraps, never overflows.
    auto add = [](std::int64_t a, std::int64_t b) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) +
                                         static_cast<std::uint64_t>(b));
    };
    FixNumbers n;
    n.time = add(previous.time, unzigzag(*timeAndValidity >> 1));
    n.latitude = add(previous.latitude, *latitude);
    n.longitude = add(previous.longitude, *longitude);
    n.pressureAltitude = add(previous.pressureAltitude, *pressure);
    n.gnssAltitude = add(previous.gnssAltitude, *gnss);
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    if (n.latitude < -kLatitudeUnits || n.latitude > kLatitudeUnits) {
        return reader.fail("a latitude is beyond 90 degrees");
    }
    if (n.longitude < -kLongitudeUnits || n.longitude > kLongitudeUnits) {
        return reader.fail("a longitude is beyond 180 degrees");
    }
    if (n.pressureAltitude < kLowest || n.pressureAltitude > kHighest || n.gnssAltitude < kLowest ||
        n.gnssAltitude > kHighest) {
        return reader.fail("an altitude is beyond 32 bits");
    }
    previous = n;
    return TimedFix{n.time,
                    static_cast<double>(n.latitude) / kUnitsPerDegree,
                    static_cast<double>(n.longitude) / kUnitsPerDegree,
                    (*timeAndValidity & 1) != 0,
                    static_cast<std::int32_t>(n.pressureAltitude),
                    static_cast<std::int32_t>(n.gnssAltitude)};
}

DecodedFixes refused(std::string why) { return {{}, std::move(why)}; }

}  // namespace

std::string EncodeFixes(const std::vector<TimedFix>& fixes) {
    std::string blob(1, kVersion);
    blob.reserve(kLeastFixBytes * fixes.size() + 16);
    putVarint(blob, fixes.size());
    FixNumbers previous;
    for (const TimedFix& fix : fixes) {
        const FixNumbers n = numbersOf(fix);
        const auto timeStep = static_cast<std::int64_t>(static_cast<std::uint64_t>(n.time) -
                                                        static_cast<std::uint64_t>(previous.time));
        putVarint(blob, zigzag(timeStep) << 1 | (fix.valid ? 1 : 0));
        putVarint(blob, zigzag(n.latitude - previous.latitude));
        putVarint(blob, zigzag(n.longitude - previous.longitude));
        putVarint(blob, zigzag(n.pressureAltitude - previous.pressureAltitude));
        putVarint(blob, zigzag(n.gnssAltitude - previous.gnssAltitude));
        previous = n;
    }
    const std::uint32_t sum = checksum(blob);
    for (std::size_t i = 0; i < kChecksumBytes; ++i) blob += static_cast<char>(sum >> (8 * i));
    return blob;
}

DecodedFixes DecodeFixes(std::string_view blob) {
    if (blob.empty()) return refused("the stored track is empty");
    if (blob[0] != kVersion) {
        return refused("the stored track is of version " +
                       std::to_string(static_cast<unsigned char>(blob[0])) +
                       ", which this program does not read");
    }
    if (blob.size() < 1 + 1 + kChecksumBytes) return refused("the stored track is too short");
    const std::string_view body = blob.substr(0, blob.size() - kChecksumBytes);
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i) {
        stored |= std::uint32_t{static_cast<unsigned char>(blob[body.size() + i])} << (8 * i);
    }
    if (stored != checksum(body)) return refused("the stored track's checksum does not match");

    BlobReader reader(body.substr(1));
    std::optional<std::uint64_t> count = reader.varint();
    if (!count) return refused(reader.error());
    if (*count > reader.left() / kLeastFixBytes) {
        return refused("the stored track is too short for its " + std::to_string(*count) +
                       " fixes");
    }
    DecodedFixes decoded;
    decoded.fixes.reserve(static_cast<std::size_t>(*count));
    FixNumbers previous;
    for (std::uint64_t i = 0; i < *count; ++i) {
        std::optional<TimedFix> fix = readFix(reader, previous);
        if (!fix) return refused(reader.error());
        decoded.fixes.push_back(*fix);
    }
    if (reader.left() != 0) return refused("bytes follow the stored track's last fix");
    return decoded;
}

}  // namespace ventrix
