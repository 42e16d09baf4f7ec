// What the window shows of a download's end, where it has no text of its own:
// the progress bar turns red unless a complete file was written, and its
// tooltip and accessible description carry the line ventrix-cli prints.
#pragma once

#include <string>

#include "job/Download.h"
#include "platform/serial/PortFacts.h"
#include "platform/ui/Wnd.h"

namespace ventrix {

// True when the file was written from a complete log (its end line arrived)
// that the logger sent after accepting PING, not from its last reply to PING.
bool WroteCompleteFile(const DownloadReport& report);

// The outcome of a download from portName into folder as one line: the
// command line's last line, and the backup of the previous file when one was
// kept; port is what was found out about a port that did not open.
std::string WindowOutcomeLine(const DownloadReport& report, const std::string& portName,
                              const std::string& folder, const PortFacts& port);

// Sets bar's state and description from report (the file went into the
// current directory).
void ShowOutcome(CProgressCtrl& bar, const DownloadReport& report, const std::string& portName);

}  // namespace ventrix
