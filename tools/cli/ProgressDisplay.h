// How a download's progress shows on a terminal, or in a log when not.
//
// The job reports only positions: 0 once the port is open and configured, then
// the number of each transfer read (0 to 100). The phases are read from that:
// the first position is the start of the handshake, the next one the first
// transfer read, which means the logger answered.
#pragma once

#include <cstdio>
#include <string>

#include "job/Download.h"

class ProgressDisplay : public ProgressSink {
  public:
    // drawBar: a bar redrawn in place (out is a terminal); else one line per phase.
    ProgressDisplay(std::FILE* out, bool drawBar, std::string portLabel, bool untilEnd);

    void SetPos(int nPos) override;

    // Ends the display once the job has returned: closes the bar's line and
    // says how the transfer ended.
    void Finish(const DownloadReport& report);

  private:
    enum class Phase { Opening, Handshake, Transfer };

    void drawBar(int position);

    std::FILE* out_;
    bool drawBar_;
    std::string portLabel_;
    bool untilEnd_;
    Phase phase_ = Phase::Opening;
    int shown_ = -1;
};
