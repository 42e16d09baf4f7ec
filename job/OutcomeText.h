// The last line of a download or a conversion: which file was written, or
// exactly why none was, as ventrix-cli prints it and the window's progress bar
// describes it. Every text here is made from facts the caller gathered: nothing
// here looks at a file, a port or a process, and nothing prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "job/Download.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"

namespace ventrix {

struct OutcomeText {
    std::string line;    // one line, without its line feed
    std::string hint;    // advice on what to do, a line each, or empty
    std::string detail;  // the technical detail for a second line, or empty
};

// How the transfer of report ended, for a log that lacks its end line: "the
// line went away after 12 reads and 1242 bytes", or empty for a whole log.
std::string IncompleteLogReason(const DownloadReport& report);

// "1 read", "12 reads": count and the word for it.
std::string CountText(std::size_t count, const char* one, const char* many);

// What is known of a download's end: the report of the download from
// portName (as the user wrote it) into outputDirectory, and for a port that
// did not open, what GatherPortFacts found out about it.
struct OutcomeFacts {
    const DownloadReport& report;
    std::string portName;
    std::string outputDirectory;
    ventrix::PortFacts port;
};

OutcomeText DescribeOutcome(const OutcomeFacts& facts);

// For stored bytes decoded and written (a download's last step, or a
// conversion of saved bytes): source names the byteCount bytes.
OutcomeText DescribeDecoding(const SavedLog& saved, std::size_t byteCount,
                             const std::string& source, const std::string& outputDirectory);

// Why the port did not open, and what to do about it. For a port in use, the
// process that keeps its lock file is named, where one does.
OutcomeText DescribePortError(PortError error, const ventrix::PortFacts& port);

// What a port map entry that opens no terminal points at, in words ("the port
// map entry ... points at ..., a folder, not a serial device"); empty when it
// is no symbolic link (a device path, a default device) or points at a terminal.
std::string LinkTargetText(const ventrix::PortFacts& port);

// What to do when the logger on portName does not answer PING.
std::string NoReplyHint(const std::string& portName);

// The warning for a port opened while stale, a stale lock file that this user
// may not remove (FindStaleLockFile), names it, or empty.
std::string StaleLockWarning(const std::string& portName, const std::optional<LockHolder>& stale);

// The warning for point lines that do not read as positions (their numbers).
std::string PointLinesWarning(const std::vector<std::size_t>& lines);

// The warning for a KML file written under a hidden name (an empty header, or
// one that begins with "."), else empty.
std::string HiddenFileWarning(const KmlWriteResult& kml, const std::string& outputDirectory);

// "kept the previous NAME as NAME~" (or "NAME.~2~", ...) once a backup was made, else empty.
std::string BackupText(const KmlWriteResult& kml, const std::string& outputDirectory);

}  // namespace ventrix
