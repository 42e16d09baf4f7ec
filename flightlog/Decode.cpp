// The logger's log: lead-in, "<", one skipped byte, a header line whose decimal
// number packs HHMMDDMMYY, point lines "longitude,latitude,altitude", and a line
// that begins with ">". Only the stored bytes are ever read: the log may be cut
// short, hold zero bytes, or lack any of its marks.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "flightlog/CLocale.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kUnknownMonth = "???";

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The header number as strtoul reads it in base 10 with a 32-bit unsigned long:
// leading white space, an optional sign, digits; saturates at 4294967295, and a
// "-" negates modulo 2^32.
std::uint32_t headerNumber(const char* text, const char* end) {
    const char* p = text;
    while (p < end && isCSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    if (overflow) return UINT32_MAX;
    auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

LogDateTime unpackDateTime(std::uint32_t n) {
    LogDateTime t;
    t.year = static_cast<std::int32_t>(n % 100) + 2000;
    n /= 100;
    t.month = static_cast<std::int32_t>(n % 100);
    if (t.month > 12) t.month = 1;
    n /= 100;
    t.day = static_cast<std::int32_t>(n % 100);
    n /= 100;
    t.minute = static_cast<std::int32_t>(n % 100);
    n /= 100;
    t.hour = static_cast<std::int32_t>(n % 100);
    return t;
}

// Reads one point as sscanf reads "%lf,%lf,%d\n" from text, a zero-terminated
// copy of the stored bytes: the reading may run past the line, never past the
// stored bytes. Unfilled fields stay 0; an altitude beyond 32 bits is clamped.
TrackPoint readPoint(const char* text) {
    double longitude = 0.0;
    double latitude = 0.0;
    long long altitude = 0;
    const int fields = std::sscanf(text, "%lf,%lf,%lld", &longitude, &latitude, &altitude);
    TrackPoint point;
    point.heldNumbers = fields >= 2;
    point.longitude = longitude;
    point.latitude = latitude;
    point.altitude =
        static_cast<std::int32_t>(std::clamp<long long>(altitude, INT32_MIN, INT32_MAX));
    return point;
}

const char* findByte(const char* from, const char* end, char byte) {
    if (from >= end) return nullptr;
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

// How many of the stored bytes are decoded. A log without its end line was cut
// short: the bytes after its last line feed are a line cut off mid-way (the
// "47" of "47.215322"), not a position, so they end the decoding.
std::size_t decodedCount(const char* buffer, std::size_t storedCount) {
    if (HoldsEndLine(buffer, storedCount)) return storedCount;
    std::size_t count = storedCount;
    while (count > 0 && buffer[count - 1] != '\n') --count;
    return count;
}

// Where the header line starts: two bytes past the first "<", or nullptr.
const char* headerStart(const char* buffer, const char* end) {
    const char* mark = findByte(buffer, end, '<');
    if (mark == nullptr || end - mark < 2) return nullptr;
    return mark + 2;
}

}  // namespace

const char* MonthName(std::int32_t month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : kUnknownMonth;
}

FlightLog DecodeFlightLog(std::string_view bytes) {
    FlightLog log;
    const char* buffer = bytes.data();
    const std::size_t storedCount = decodedCount(buffer, bytes.size());
    const char* end = buffer + storedCount;
    const char* header = headerStart(buffer, end);
    const char* headerEnd = header ? findByte(header, end, '\n') : nullptr;
    if (headerEnd == nullptr) return log;

    const char* textEnd = findByte(header, headerEnd, '\0');
    if (textEnd == nullptr) textEnd = headerEnd;
    std::size_t textLength = std::min<std::size_t>(textEnd - header, kMaxHeaderTextLength);
    std::memcpy(log.headerText, header, textLength);
    log.dateTime = unpackDateTime(headerNumber(header, textEnd));

    CLocaleScope cLocale;
    // sscanf needs a terminated string; the copy ends where the stored bytes do.
    const std::string text(buffer, storedCount);
    const char* line = headerEnd + 1;
    while (line < end && *line != '>' && log.pointCount < kMaxTrackPoints) {
        log.points[log.pointCount++] = readPoint(text.c_str() + (line - buffer));
        const char* lineEnd = findByte(line, end, '\n');
        if (lineEnd == nullptr) break;
        line = lineEnd + 1;
    }
    return log;
}

bool HoldsEndLine(const char* buffer, std::size_t storedCount) {
    const char* end = buffer + storedCount;
    const char* header = headerStart(buffer, end);
    const char* lineEnd = header ? findByte(header, end, '\n') : nullptr;
    while (lineEnd != nullptr) {
        const char* line = lineEnd + 1;
        if (line < end && *line == '>') return true;
        lineEnd = findByte(line, end, '\n');
    }
    return false;
}

}  // namespace ventrix
