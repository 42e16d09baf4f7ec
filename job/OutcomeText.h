// The last line of a download or a conversion: which file was written, or
// exactly why none was, as ventrix-cli prints it and the window's progress bar
// describes it; and the one way ventrix-cli prints errors and warnings.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "job/Download.h"
#include "platform/serial/PortError.h"

struct OutcomeText {
    std::string line;    // one line, without its line feed
    std::string hint;    // advice on what to do, or empty
    std::string detail;  // the technical detail for a second line, or empty
};

// How the transfer of report ended, for a log that lacks its end line: "the
// line went away after 12 reads and 1242 bytes", or empty for a whole log.
std::string IncompleteLogReason(const DownloadReport& report);

// "1 read", "12 reads": count and the word for it.
std::string CountText(std::size_t count, const char* one, const char* many);

// For a download from portName (as the user wrote it) into outputDirectory.
OutcomeText DescribeDownload(const DownloadReport& report, const std::string& portName,
                             const std::string& outputDirectory);

// For stored bytes decoded and written (a download's last step, or a
// conversion of saved bytes): source names the byteCount bytes.
OutcomeText DescribeDecoding(const SavedLog& saved, std::size_t byteCount,
                             const std::string& source, const std::string& outputDirectory);

// Why the port at device did not open, and what to do about it. For a port in
// use, the process that keeps its lock file is named, where one does.
OutcomeText DescribePortError(PortError error, const std::string& device);

// The warning for a port opened while a stale lock file that this user may not
// remove names it, or empty; device is the port's device path.
std::string StaleLockWarning(const std::string& portName, const std::string& device);

// Prints text: on out when a file was written, else as an error on err; its
// detail and hint follow on err.
void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err);

// "ventrix-cli: " + line, and "ventrix-cli: warning: " + line.
void PrintError(std::FILE* err, const std::string& line);
void PrintWarning(std::FILE* err, const std::string& line);

// The warning for point lines that do not read as positions (their numbers).
std::string PointLinesWarning(const std::vector<std::size_t>& lines);

// The warning for a KML file written under a hidden name (an empty header, or
// one that begins with "."), else empty.
std::string HiddenFileWarning(const KmlWriteResult& kml, const std::string& outputDirectory);

// "kept the previous NAME as NAME~" (or "NAME.~2~", ...) once a backup was made, else empty.
std::string BackupText(const KmlWriteResult& kml, const std::string& outputDirectory);

// text with control characters (C0, DEL and C1), format characters (the
// bidirectional controls among them), invalid UTF-8, quotes and
// backslashes written as C escapes, so that a name taken from the line shows
// what it holds and cannot steer the terminal; printable UTF-8 stays as it is.
std::string EscapedText(const std::string& text);
