// The reader works in two passes: the lines one by one into the file's
// headers and raw fixes (each fix keeping its line), then the fixes dated,
// put in time order and merged. Warnings name the line as the file counts it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "flightlog/Igc.h"
#include "flightlog/Positions.h"

namespace ventrix {

namespace {

// Two-digit years from this one on are of the twentieth century.
constexpr int kFirstYearOf1900s = 80;
constexpr std::int64_t kSecondsPerDay = 24 * 3600;
// A B record's fields, by their first byte counted from 0, and its fixed length.
constexpr std::size_t kTimeAt = 1;
constexpr std::size_t kLatitudeAt = 7;
constexpr std::size_t kLongitudeAt = 15;
constexpr std::size_t kValidityAt = 24;
constexpr std::size_t kPressureAltitudeAt = 25;
constexpr std::size_t kGnssAltitudeAt = 30;
constexpr std::size_t kMinuteDigits = 5;  // MMmmm
constexpr std::size_t kAltitudeLength = 5;
constexpr std::size_t kBRecordLength = 35;
// An I record: "I", the count, then per extension its first and last byte and code.
constexpr std::size_t kExtensionLength = 7;
constexpr std::string_view kOtherRecords = "CDEFGJKL";

struct RawFix {
    TimedFix fix;
    std::int64_t timeOfDay = 0;
    std::size_t line = 0;
    std::string_view text;  // the record, for its extensions
};

// Up to nine digits, so that the value fits an int.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    constexpr std::size_t kMostDigits = 9;
    if (count > kMostDigits || at + count > text.size()) return std::nullopt;
    int value = 0;
    for (char c : text.substr(at, count)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Five characters: digits, or "-" and four digits.
std::optional<std::int32_t> altitude(std::string_view text, std::size_t at) {
    if (at + kAltitudeLength > text.size()) return std::nullopt;
    if (text[at] == '-') {
        std::optional<int> value = digits(text, at + 1, kAltitudeLength - 1);
        return value ? std::optional<std::int32_t>(-*value) : std::nullopt;
    }
    return digits(text, at, kAltitudeLength);
}

// DDMMmmm then N or S (degreeDigits 2), or DDDMMmmm then E or W (3).
std::optional<double> angle(std::string_view text, std::size_t at, std::size_t degreeDigits,
                            std::string_view hemispheres, double limit) {
    std::optional<int> degrees = digits(text, at, degreeDigits);
    std::optional<int> minutes = digits(text, at + degreeDigits, kMinuteDigits);
    const std::size_t sign = at + degreeDigits + kMinuteDigits;
    if (!degrees || !minutes || *minutes >= kIgcUnitsPerDegree || sign >= text.size()) {
        return std::nullopt;
    }
    const std::int64_t units = std::int64_t{*degrees} * kIgcUnitsPerDegree + *minutes;
    if (units > static_cast<std::int64_t>(limit) * kIgcUnitsPerDegree) return std::nullopt;
    // One division of the whole count, so that the book's stored form, which
    // keeps the count, gives back the same degrees.
    const auto perDegree = static_cast<double>(kIgcUnitsPerDegree);
    if (text[sign] == hemispheres[0]) return static_cast<double>(units) / perDegree;
    if (text[sign] == hemispheres[1]) return static_cast<double>(-units) / perDegree;
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<IgcDate> dateOf(std::string_view text) {
    std::optional<int> day = digits(text, 0, 2);
    std::optional<int> month = digits(text, 2, 2);
    std::optional<int> year = digits(text, 4, 2);
    if (!day || !month || !year || text.size() != 6) return std::nullopt;
    const IgcDate date{*year + (*year >= kFirstYearOf1900s ? 1900 : 2000), *month, *day};
    const std::chrono::year_month_day ymd{std::chrono::year(date.year),
                                          std::chrono::month(static_cast<unsigned>(date.month)),
                                          std::chrono::day(static_cast<unsigned>(date.day))};
    if (!ymd.ok()) return std::nullopt;
    return date;
}

std::int64_t epochSecondsOf(const IgcDate& date) {
    const std::chrono::sys_days days{std::chrono::year_month_day{
        std::chrono::year(date.year), std::chrono::month(static_cast<unsigned>(date.month)),
        std::chrono::day(static_cast<unsigned>(date.day))}};
    return std::int64_t{days.time_since_epoch().count()} * kSecondsPerDay;
}

// "+1.00", "-3.5", "2": hours, to the minute.
std::optional<int> timeZoneMinutesOf(std::string_view text) {
    int sign = 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::size_t hourDigits = std::min(point, text.size());
    if (hourDigits == 0 || hourDigits > 2) return std::nullopt;
    std::optional<int> hours = digits(text, 0, hourDigits);
    if (!hours || *hours > 14) return std::nullopt;
    double fraction = 0.0;
    if (point != std::string_view::npos) {
        std::string_view decimals = text.substr(point + 1);
        if (decimals.empty() || decimals.size() > 2 || !digits(decimals, 0, decimals.size())) {
            return std::nullopt;
        }
        fraction = *digits(decimals, 0, decimals.size()) / std::pow(10.0, decimals.size());
    }
    return sign * static_cast<int>(std::lround((*hours + fraction) * 60));
}

std::string clockText(std::int64_t timeOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(timeOfDay / 3600),
                  static_cast<int>(timeOfDay / 60 % 60), static_cast<int>(timeOfDay % 60));
    return text;
}

bool samePlaceAndAltitudes(const TimedFix& a, const TimedFix& b) {
    return a.latitude == b.latitude && a.longitude == b.longitude && a.valid == b.valid &&
           a.pressureAltitude == b.pressureAltitude && a.gnssAltitude == b.gnssAltitude;
}

class IgcReader {
  public:
    IgcReadResult read(std::string_view bytes);

  private:
    void readLine(std::string_view line, std::size_t number);
    void readARecord(std::string_view line);
    void readHRecord(std::string_view line, std::size_t number);
    void readIRecord(std::string_view line, std::size_t number);
    void readBRecord(std::string_view line, std::size_t number);
    void dateFixes();
    std::vector<std::size_t> timeOrder();
    std::vector<std::size_t> mergedSameTimes(const std::vector<std::size_t>& order);
    void warnOfGaps(const std::vector<std::size_t>& kept);
    void keepFixes(const std::vector<std::size_t>& kept);
    void warn(IgcWarningKind kind, std::size_t line, std::string_view text);

    IgcReadResult result_;
    bool extensionsRead_ = false;
    std::vector<RawFix> raw_;
};

void IgcReader::warn(IgcWarningKind kind, std::size_t line, std::string_view text) {
    result_.warnings.push_back({kind, line,
                                line == 0
                                    ? std::string(text)
                                    : "line " + std::to_string(line) + ": " + std::string(text)});
}

void IgcReader::readARecord(std::string_view line) {
    IgcFile& file = result_.file;
    file.maker = line.substr(1, 3);
    file.serial = line.substr(4, std::min<std::size_t>(3, line.size() - 4));
    file.aRecordText = line.size() > 7 ? line.substr(7) : std::string_view{};
}

void IgcReader::readHRecord(std::string_view line, std::size_t number) {
    if (line.size() < 5) {
        warn(IgcWarningKind::UnreadableRecord, number, "an H record without a three-letter code");
        return;
    }
    const std::string_view code = line.substr(2, 3);
    const std::size_t colon = line.find(':');
    const std::string_view value =
        trimmed(colon == std::string_view::npos ? line.substr(5) : line.substr(colon + 1));
    IgcFile& file = result_.file;
    file.headers.push_back({line[1], std::string(code), std::string(value)});
    if (code == "DTE") {
        const std::size_t comma = value.find(',');
        file.date = dateOf(value.substr(0, comma));
        if (comma != std::string_view::npos) file.flightOfDay = trimmed(value.substr(comma + 1));
        if (!file.date)
            warn(IgcWarningKind::UnreadableRecord, number, "HFDTE holds no date DDMMYY");
    } else if (code == "TZN") {
        file.timeZoneMinutes = timeZoneMinutesOf(value);
        if (!file.timeZoneMinutes) {
            warn(IgcWarningKind::UnreadableRecord, number, "HFTZN holds no offset in hours");
        }
    } else {
        // clang-format off
        const std::pair<std::string_view, std::string IgcFile::*> kTexts[] = {
            {"PLT", &IgcFile::pilot},    {"GTY", &IgcFile::gliderType},
            {"GID", &IgcFile::gliderId}, {"DTM", &IgcFile::datum},
            {"RFW", &IgcFile::firmware}, {"RHW", &IgcFile::hardware},
            {"FTY", &IgcFile::recorderType},
        };
        // clang-format on
        for (const auto& [name, member] : kTexts) {
            if (code == name) file.*member = value;
        }
    }
}

void IgcReader::readIRecord(std::string_view line, std::size_t number) {
    if (extensionsRead_) {
        warn(IgcWarningKind::UnreadableRecord, number, "a second I record, passed over");
        return;
    }
    extensionsRead_ = true;
    std::optional<int> count = digits(line, 1, 2);
    std::vector<IgcExtension> extensions;
    std::size_t nextFree = kBRecordLength + 1;
    bool readable = count && line.size() == 3 + kExtensionLength * static_cast<std::size_t>(*count);
    for (int i = 0; readable && i < *count; ++i) {
        const std::size_t at = 3 + kExtensionLength * static_cast<std::size_t>(i);
        std::optional<int> first = digits(line, at, 2);
        std::optional<int> last = digits(line, at + 2, 2);
        const std::string_view code = line.substr(at + 4, 3);
        readable = first && last && static_cast<std::size_t>(*first) >= nextFree &&
                   *last >= *first &&
                   std::none_of(extensions.begin(), extensions.end(),
                                [code](const IgcExtension& e) { return e.code == code; });
        if (readable) {
            extensions.push_back({std::string(code), static_cast<std::size_t>(*first),
                                  static_cast<std::size_t>(*last)});
            nextFree = static_cast<std::size_t>(*last) + 1;
        }
    }
    if (!readable) {
        warn(IgcWarningKind::UnreadableRecord, number,
             "an I record that does not read; the B records' extensions are not read");
        return;
    }
    result_.file.fixExtensions = std::move(extensions);
}

void IgcReader::readBRecord(std::string_view line, std::size_t number) {
    std::optional<int> hours = digits(line, kTimeAt, 2);
    std::optional<int> minutes = digits(line, kTimeAt + 2, 2);
    std::optional<int> seconds = digits(line, kTimeAt + 4, 2);
    std::optional<double> latitude = angle(line, kLatitudeAt, 2, "NS", kLatitudeLimit);
    std::optional<double> longitude = angle(line, kLongitudeAt, 3, "EW", kLongitudeLimit);
    std::optional<std::int32_t> pressure = altitude(line, kPressureAltitudeAt);
    std::optional<std::int32_t> gnss = altitude(line, kGnssAltitudeAt);
    const char validity = line.size() > kValidityAt ? line[kValidityAt] : ' ';
    if (!hours || *hours > 23 || !minutes || *minutes > 59 || !seconds || *seconds > 59 ||
        !latitude || !longitude || (validity != 'A' && validity != 'V') || !pressure || !gnss) {
        warn(IgcWarningKind::UnreadableRecord, number, "a B record that does not read as a fix");
        return;
    }
    for (const IgcExtension& extension : result_.file.fixExtensions) {
        if (line.size() < extension.last) {
            warn(IgcWarningKind::ShortForExtensions, number,
                 "a B record that ends before its " + extension.code + " (bytes " +
                     std::to_string(extension.first) + " to " + std::to_string(extension.last) +
                     ")");
            break;
        }
    }
    RawFix raw;
    raw.fix = {0, *latitude, *longitude, validity == 'A', *pressure, *gnss};
    raw.timeOfDay = *hours * 3600 + *minutes * 60 + *seconds;
    raw.line = number;
    raw.text = line;
    raw_.push_back(raw);
}

void IgcReader::readLine(std::string_view line, std::size_t number) {
    switch (line[0]) {
        case 'A':
            warn(IgcWarningKind::UnreadableRecord, number, "an A record after the first line");
            return;
        case 'H':
            return readHRecord(line, number);
        case 'I':
            return readIRecord(line, number);
        case 'B':
            return readBRecord(line, number);
        default:
            if (kOtherRecords.find(line[0]) != std::string_view::npos) {
                result_.file.otherRecords.emplace_back(line);
            } else {
                warn(IgcWarningKind::NotARecord, number, "not an IGC record");
            }
    }
}

// From HFDTE and the time of day; a time of day far before the previous one
// is the next day, one far after it (once past midnight) a fix of the day before.
void IgcReader::dateFixes() {
    const std::optional<IgcDate>& date = result_.file.date;
    if (!date) {
        warn(IgcWarningKind::NoDate, 0, "no HFDTE date: the fixes are dated 1 January 1970");
    }
    std::int64_t day = date ? epochSecondsOf(*date) : 0;
    const std::int64_t firstDay = day;
    for (std::size_t i = 0; i < raw_.size(); ++i) {
        RawFix& raw = raw_[i];
        raw.fix.time = day + raw.timeOfDay;
        if (i == 0) continue;
        const std::int64_t previous = raw_[i - 1].fix.time;
        if (raw.fix.time < previous - kIgcRolloverSeconds) {
            day += kSecondsPerDay;
            raw.fix.time += kSecondsPerDay;
        } else if (raw.fix.time > previous + kIgcRolloverSeconds && day > firstDay) {
            raw.fix.time -= kSecondsPerDay;
        }
    }
}

std::vector<std::size_t> IgcReader::timeOrder() {
    bool outOfOrder = false;
    for (std::size_t i = 1; i < raw_.size(); ++i) {
        if (raw_[i].fix.time < raw_[i - 1].fix.time) {
            outOfOrder = true;
            warn(IgcWarningKind::OutOfOrder, raw_[i].line,
                 "a fix of " + clockText(raw_[i].timeOfDay) + " after one of " +
                     clockText(raw_[i - 1].timeOfDay) + "; put in time order");
        }
    }
    std::vector<std::size_t> order(raw_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!outOfOrder) return order;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return raw_[a].fix.time < raw_[b].fix.time;
    });
    return order;
}

// Of fixes of the same time, the first in the file is kept.
std::vector<std::size_t> IgcReader::mergedSameTimes(const std::vector<std::size_t>& order) {
    std::vector<std::size_t> kept;
    kept.reserve(order.size());
    for (std::size_t index : order) {
        const RawFix& raw = raw_[index];
        if (kept.empty() || raw_[kept.back()].fix.time != raw.fix.time) {
            kept.push_back(index);
            continue;
        }
        const RawFix& first = raw_[kept.back()];
        const std::string firstLine = std::to_string(first.line);
        if (samePlaceAndAltitudes(first.fix, raw.fix)) {
            warn(IgcWarningKind::Duplicate, raw.line,
                 "the same fix as line " + firstLine + "; read once");
        } else {
            warn(IgcWarningKind::SameTimeElsewhere, raw.line,
                 "a second fix of " + clockText(raw.timeOfDay) + ", elsewhere than line " +
                     firstLine + "'s; line " + firstLine + "'s kept");
        }
    }
    return kept;
}

void IgcReader::warnOfGaps(const std::vector<std::size_t>& kept) {
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const std::int64_t step = raw_[kept[i]].fix.time - raw_[kept[i - 1]].fix.time;
        if (step > kFixGapSeconds) {
            warn(IgcWarningKind::Gap, raw_[kept[i]].line,
                 std::to_string(step) + " s without a fix before this one");
        }
    }
}

void IgcReader::keepFixes(const std::vector<std::size_t>& kept) {
    IgcFile& file = result_.file;
    file.fixes.reserve(kept.size());
    for (std::size_t index : kept) file.fixes.push_back(raw_[index].fix);
    for (const IgcExtension& extension : file.fixExtensions) {
        std::vector<std::string>& values = file.extensionValues[extension.code];
        values.reserve(kept.size());
        for (std::size_t index : kept) {
            const std::string_view text = raw_[index].text;
            values.emplace_back(
                text.size() < extension.last
                    ? std::string_view{}
                    : text.substr(extension.first - 1, extension.last - extension.first + 1));
        }
    }
}

IgcReadResult IgcReader::read(std::string_view bytes) {
    std::size_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end + 1;
        ++number;
        if (number == 1) {
            if (line.size() < 4 || line[0] != 'A') return result_;  // NoARecord
            readARecord(line);
        } else if (!line.empty()) {
            readLine(line, number);
        }
    }
    if (number == 0) return result_;
    if (raw_.empty()) {
        result_.status = IgcReadStatus::NoFixes;
        return result_;
    }
    dateFixes();
    const std::vector<std::size_t> kept = mergedSameTimes(timeOrder());
    warnOfGaps(kept);
    keepFixes(kept);
    std::stable_sort(result_.warnings.begin(), result_.warnings.end(),
                     [](const IgcWarning& a, const IgcWarning& b) { return a.line < b.line; });
    result_.status = IgcReadStatus::Read;
    return result_;
}

}  // namespace

bool LooksLikeIgc(std::string_view bytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos || end < 4 || bytes[0] != 'A') return false;
    for (char c : bytes.substr(1, 3)) {
        const bool alphanumeric =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return end + 1 < bytes.size() && bytes[end + 1] == 'H';
}

IgcReadResult ReadIgc(std::string_view bytes) { return IgcReader().read(bytes); }

}  // namespace ventrix
