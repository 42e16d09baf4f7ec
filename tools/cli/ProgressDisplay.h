// How a download's progress shows on a terminal, or in a log when not.
//
// The job reports only positions: 0 once the port is open and configured, then
// the number of each transfer read (0 to 100). The phases are read from that:
// the first position is the start of the handshake, the next one the first
// transfer read, which means the logger answered. On a terminal a ticker
// calls Tick while the job waits, so the handshake shows its elapsed time,
// and SetColumns when the terminal is resized; the bar then fits the width.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "job/Download.h"
#include "job/OutcomeText.h"

namespace ventrix {

class ProgressDisplay : public ProgressSink {
  public:
    // drawBar: a bar redrawn in place (out is a terminal of columns columns);
    // else one line per phase. eraseEscape: the terminal erases to the line's
    // end on "\x1b[K"; else (a console without virtual terminal mode) the
    // rest of a line is written over with spaces.
    ProgressDisplay(std::FILE* out, bool drawBar, std::string portLabel, bool untilEnd,
                    int columns = 80, bool eraseEscape = true);

    void SetPos(int nPos) override;

    // The seconds since the handshake began; redraws the waiting line.
    void Tick(int elapsedSeconds);

    // The terminal's new width; redraws what is shown.
    void SetColumns(int columns);

    // Ends the display once the job has returned: closes the bar's line and
    // says how the transfer ended.
    void Finish(const DownloadReport& report);

  private:
    enum class Phase { Opening, Handshake, Transfer, Finished };

    void drawBar(int position, bool done);
    void drawWaiting();
    void redraw(const std::string& line);
    void eraseLine();

    std::mutex mutex_;
    std::FILE* out_;
    bool drawBar_;
    std::string portLabel_;
    bool untilEnd_;
    int columns_;
    bool eraseEscape_;
    Phase phase_ = Phase::Opening;
    int shown_ = -1;
    int elapsed_ = 0;
};

}  // namespace ventrix
