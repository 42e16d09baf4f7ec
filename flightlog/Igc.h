// A flight recorder's IGC file, read: the recorder and the pilot from its A
// and H records, every fix from its B records (extended as its I record
// says), the other records as they are. Fixes come out in time order, each
// once; whatever had to be put right on the way is said in a warning, never
// done silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flightlog/TimedFix.h"

namespace ventrix {

// Positions are written in thousandths of a minute of arc.
inline constexpr std::int64_t kIgcUnitsPerDegree = 60 * 1000;
// A fix whose time of day is more than this before the previous one's is on
// the next day (the flight went past midnight UTC); less is a fix out of order.
inline constexpr std::int64_t kIgcRolloverSeconds = 12 * 3600;

// One field the I record adds to every B record: bytes first to last,
// counted from 1 over the record as the file holds it.
struct IgcExtension {
    std::string code;  // three letters, such as "FXA" or "SIU"
    std::size_t first = 0;
    std::size_t last = 0;
};

// An H record: where it came from ('F' the recorder, 'O' an observer, 'P' the
// pilot), its three-letter code, and the text after its ':' (after the code
// where there is no ':').
struct IgcHeader {
    char source = 'F';
    std::string code;
    std::string value;
};

struct IgcDate {
    int year = 0;  // four digits: years 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079
    int month = 0;
    int day = 0;
};

struct IgcFile {
    std::string maker;               // the A record's three-character maker code
    std::string serial;              // the A record's three characters after it
    std::string aRecordText;         // the A record's text after them, as it is
    std::vector<IgcHeader> headers;  // every H record, in order
    // From the H records, where present: HFDTE in either form
    // ("HFDTE150608" or "HFDTEDATE:150608,01"), the UTC date of the first fix.
    std::optional<IgcDate> date;
    std::string flightOfDay;   // "01" in "HFDTEDATE:150608,01"
    std::string pilot;         // HFPLTPILOTINCHARGE
    std::string gliderType;    // HFGTYGLIDERTYPE
    std::string gliderId;      // HFGIDGLIDERID
    std::string datum;         // HFDTM
    std::string firmware;      // HFRFW
    std::string hardware;      // HFRHW
    std::string recorderType;  // HFFTYFRTYPE
    // HFTZNTIMEZONE ("+1.00", "-3.5"): the offset of local time from UTC.
    std::optional<int> timeZoneMinutes;
    std::vector<IgcExtension> fixExtensions;  // from the I record
    std::vector<TimedFix> fixes;              // in time order, each time once
    // Each extension's values by its code, one per fix, in the order of
    // fixes ("" where a B record ends before the field).
    std::map<std::string, std::vector<std::string>, std::less<>> extensionValues;
    // The C, D, E, F, G, J, K and L records, in order, as their lines hold them.
    std::vector<std::string> otherRecords;
};

enum class IgcWarningKind {
    NotARecord,          // a line that is no record of the format
    UnreadableRecord,    // a record of a known kind whose fields do not read
    ShortForExtensions,  // a B record that ends before an extension's last byte
    NoDate,              // no HFDTE: fixes are dated 1 January 1970
    OutOfOrder,          // a fix earlier than the one before it: put in time order
    Duplicate,           // the same fix twice: read once
    SameTimeElsewhere,   // a second fix of the same time at another place: the first kept
    Gap,                 // more than kFixGapSeconds without a fix
};

struct IgcWarning {
    IgcWarningKind kind = IgcWarningKind::NotARecord;
    std::size_t line = 0;  // from 1; 0 for a warning about the whole file
    std::string text;      // "line 17: not an IGC record"
};

enum class IgcReadStatus {
    Read,
    NoARecord,  // the first line is no A record: not an IGC file
    NoFixes,    // no B record reads as a fix: not an IGC file
};

struct IgcReadResult {
    IgcReadStatus status = IgcReadStatus::NoARecord;
    IgcFile file;
    std::vector<IgcWarning> warnings;  // in the order of their lines
};

// True when bytes begin as an IGC file: an A record of a maker code, then an
// H record. Reads the first two lines only.
bool LooksLikeIgc(std::string_view bytes);

// Reads the whole file; lines may end in CR LF or LF, empty lines are passed over.
IgcReadResult ReadIgc(std::string_view bytes);

}  // namespace ventrix
