// A flight as the position logger records it, and its conversion to KML.
//
// DecodeFlightLog reads the bytes a download received; WriteKmlTrackTo writes
// the flight as "<header text>.kml" into a directory. Neither touches a
// window or a port, and both read and print numbers in the "C" locale whatever
// the process locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ventrix {

struct TrackPoint {
    double longitude = 0.0;
    double latitude = 0.0;
    std::int32_t altitude = 0;
    // False for a line the decoder read no longitude and latitude from (such
    // as "hello" or an empty line): its 0,0 is no place the logger was at.
    bool heldNumbers = true;
};

struct LogDateTime {
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

inline constexpr int kMaxTrackPoints = 100;
inline constexpr std::size_t kHeaderTextSize = 20;
// The longest header text that names a file: 15 + ".kml" + the zero byte fill the field.
inline constexpr std::size_t kMaxHeaderTextLength = 15;
// What the file name adds to the header text.
inline constexpr std::string_view kKmlExtension = ".kml";

struct FlightLog {
    char headerText[kHeaderTextSize] = {};
    LogDateTime dateTime;
    TrackPoint points[kMaxTrackPoints];
    std::int32_t pointCount = 0;
};

// "Jan" to "Dec" for months 1 to 12, "???" for any other month.
const char* MonthName(std::int32_t month);

// Decodes the stored bytes; nothing beyond them is read, nothing is written.
// Without the end line, the bytes after the last line feed are not decoded.
FlightLog DecodeFlightLog(std::string_view bytes);

// True when the stored bytes hold a whole log: a "<", its header line, and a
// line that begins with ">". The decoder then stops within the stored bytes.
bool HoldsEndLine(const char* buffer, std::size_t storedCount);

// The whole KML document for log (pointCount at least 1), line ends CR LF.
std::string FormatKmlTrack(const FlightLog& log);

enum class KmlWriteStatus {
    Written,
    InvalidFileName,  // the header text cannot be a file name; nothing written
    CreateFailed,     // the file could not be created (see error)
    WriteFailed,      // writing or flushing failed; nothing left behind (see error)
};

struct KmlWriteResult {
    KmlWriteStatus status = KmlWriteStatus::CreateFailed;
    int error = 0;              // errno of the failure, 0 otherwise
    std::string fileName;       // header text stem + ".kml", also when not written
    bool backupKept = false;    // an existing file of that name was kept as backupName
    bool backupFailed = false;  // CreateFailed: backupName could not be made (see error)
    std::string backupName;     // BackupName's, when a backup was made or tried
    bool deviceName = false;    // InvalidFileName: on Windows, the name of a device
    std::string nameProblem;    // InvalidFileName: why, as HeaderNameProblem says it
};

enum class KmlReplace {
    Overwrite,   // an existing file of the name is replaced, as the window does
    KeepBackup,  // it is first kept as the next backup (BackupName in WholeFileNames.h)
                 // (a failure to keep it writes nothing)
};

// Writes the document into directory (nullptr: the current directory) under
// the name made from the header text. The file appears whole or not at all; an
// existing file of that name is replaced only by a complete new one.
KmlWriteResult WriteKmlTrackTo(const FlightLog& log, const char* directory,
                               KmlReplace replace = KmlReplace::Overwrite);

}  // namespace ventrix
