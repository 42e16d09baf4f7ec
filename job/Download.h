// One download from the position logger: open the port, PING until it answers
// PONG, GETLOG, 101 reads, close, decode, write the KML file.
//
// RunDownload does all of that for a port name, reporting progress to a sink
// and returning what happened. It knows no window: the window's thread
// procedure (app/DownloadWorker.h) and ventrix-cli each give it their sink.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flightlog/FlightLog.h"
#include "platform/WinTypes.h"

namespace ventrix {

// Where the job shows its progress: the window's bar, or a command line's.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void SetPos(int nPos) = 0;
};

enum class DownloadOutcome {
    PortNotOpened,      // openError says why
    NoReply,            // the line stayed silent (or went away) through the handshake
    HandshakeRejected,  // five replies, none ending in "PONG" and one byte
    NoPosition,         // the bytes decoded to no position; no file
    FileNotWritten,     // kml says why
    FileWritten,
    Stopped,  // the caller asked the job to stop; no decoding, no file
};

struct DownloadOptions {
    std::string outputDirectory;  // empty: the current directory
    bool untilEnd = false;        // end the transfer once the log's end line is in
    // Set (from another thread or a signal handler) to end the job before its
    // next read; the port is closed and nothing is decoded. Null: never.
    const std::atomic<bool>* stop = nullptr;
    // How an existing KML file of the same name is replaced when the log is
    // incomplete (no end line); a complete log always replaces it as it is.
    KmlReplace replaceIncomplete = KmlReplace::Overwrite;
};

// Where and when the line went away: the first read that failed.
struct LineGone {
    bool inHandshake = false;  // while waking the logger; else during the transfer
    int readsBefore = 0;       // transfer reads made before the failed one
    std::size_t bytesBefore = 0;
};

struct DownloadReport {
    DownloadOutcome outcome = DownloadOutcome::PortNotOpened;
    DWORD openError = 0;               // GetLastError of a failed open
    std::vector<char> received;        // the stored bytes, exactly as received
    bool lineSettingsRefused = false;  // SetCommState failed: the line may run at another speed
    bool handshakeAccepted = false;    // a reply to PING ended in "PONG" and one byte
    int transferReads = 0;             // transfer reads made (101 unless untilEnd)
    bool endLineArrived = false;       // the stored bytes hold the log's end line
    std::optional<LineGone> lineGone;  // the line went away (reads failed from then on)
    int pointCount = 0;
    KmlWriteResult kml;  // when decoding found a position
};

// What became of stored bytes once decoded: the positions they hold and, when
// there was at least one, the KML file written or not.
struct SavedLog {
    DownloadOutcome outcome = DownloadOutcome::NoPosition;  // or FileNotWritten, FileWritten
    int pointCount = 0;
    KmlWriteResult kml;           // when pointCount > 0
    bool endLineArrived = false;  // the bytes hold the log's end line
};

// Decodes the stored bytes and, when they hold a position, writes the KML file into outputDirectory
// (empty: the current directory). A download ends with this on its receive buffer, and "ventrix-cli
// convert" runs it on bytes saved from one. replaceIncomplete says how an existing file is replaced
// when the bytes lack the end line.
SavedLog SaveFlightLog(std::string_view bytes, const std::string& outputDirectory,
                       KmlReplace replaceIncomplete = KmlReplace::Overwrite);

// The whole download from portName: open and set up the port, PING until the
// logger answers PONG, GETLOG and the transfer reads, close the port, then
// decode the stored bytes and write the KML file.
DownloadReport RunDownload(const char* portName, ProgressSink& progress,
                           const DownloadOptions& options = {});

}  // namespace ventrix
