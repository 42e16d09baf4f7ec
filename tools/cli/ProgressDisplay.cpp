#include "tools/cli/ProgressDisplay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "job/OutcomeText.h"
#include "job/Protocol.h"
#include "platform/console/Console.h"

namespace ventrix {

namespace {

constexpr int kLastRead = kTransferReads - 1;
constexpr int kBarWidth = 40;
// "[", "] ", "100/100" around the bar, and the last column left free so that
// the terminal never wraps the line.
constexpr int kBarFrame = 1 + 2 + 7 + 1;
constexpr int kNarrowestBar = 5;
constexpr char kEraseToLineEnd[] = "\x1b[K";

std::string allReads() { return std::to_string(kTransferReads) + " reads, about two minutes"; }

static_assert(kParity == NOPARITY && kStopBits == ONESTOPBIT, "the line is shown as 8N1");

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* out, bool drawBar, std::string portLabel, bool untilEnd,
                                 int columns, bool eraseEscape)
    : out_(out),
      drawBar_(drawBar),
      portLabel_(std::move(portLabel)),
      untilEnd_(untilEnd),
      columns_(columns),
      eraseEscape_(eraseEscape) {}

void ProgressDisplay::SetPos(int nPos) {
    std::lock_guard lock(mutex_);
    switch (phase_) {
        case Phase::Opening:
            phase_ = Phase::Handshake;
            ventrix::PrintText(out_, "%s: opened at %lu bit/s, %uN1; waking the logger (PING)\n",
                               portLabel_.c_str(), static_cast<unsigned long>(kBaudRate),
                               static_cast<unsigned>(kByteSize));
            if (drawBar_) drawWaiting();
            std::fflush(out_);
            return;
        case Phase::Handshake:
            phase_ = Phase::Transfer;
            if (drawBar_) eraseLine();
            ventrix::PrintText(out_, "%s: the logger answered PONG; receiving the log (%s)\n",
                               portLabel_.c_str(),
                               untilEnd_ ? "until its end line" : allReads().c_str());
            break;
        case Phase::Transfer:
            break;
        case Phase::Finished:
            return;
    }
    if (drawBar_) drawBar(nPos, false);
    std::fflush(out_);
}

void ProgressDisplay::Tick(int elapsedSeconds) {
    std::lock_guard lock(mutex_);
    if (!drawBar_ || phase_ != Phase::Handshake || elapsedSeconds == elapsed_) return;
    elapsed_ = elapsedSeconds;
    drawWaiting();
    std::fflush(out_);
}

void ProgressDisplay::SetColumns(int columns) {
    std::lock_guard lock(mutex_);
    if (columns == columns_) return;
    columns_ = columns;
    if (!drawBar_) return;
    if (phase_ == Phase::Handshake) drawWaiting();
    if (phase_ == Phase::Transfer && shown_ >= 0) {
        int position = shown_;
        shown_ = -1;
        drawBar(position, false);
    }
    std::fflush(out_);
}

// The line in place of the last one, never wider than the terminal.
void ProgressDisplay::redraw(const std::string& line) {
    const auto width = static_cast<std::size_t>(std::max(columns_ - 1, 0));
    std::string fitted = line.substr(0, width);
    if (eraseEscape_) {
        ventrix::PrintText(out_, "\r%s%s", fitted.c_str(), kEraseToLineEnd);
        return;
    }
    fitted.resize(width, ' ');
    ventrix::PrintText(out_, "\r%s", fitted.c_str());
}

// Back to the start of an empty line.
void ProgressDisplay::eraseLine() {
    if (eraseEscape_) {
        ventrix::PrintText(out_, "\r%s", kEraseToLineEnd);
        return;
    }
    const std::string blank(static_cast<std::size_t>(std::max(columns_ - 1, 0)), ' ');
    ventrix::PrintText(out_, "\r%s\r", blank.c_str());
}

void ProgressDisplay::drawWaiting() {
    redraw("waiting for the logger's answer... " + std::to_string(elapsed_) + " s");
}

void ProgressDisplay::drawBar(int position, bool done) {
    position = std::clamp(position, 0, kLastRead);
    if (position == shown_ && !done) return;
    shown_ = position;
    char count[16];
    std::snprintf(count, sizeof count, "%3d/%d", position, kLastRead);
    const std::string status = done ? "done" : count;
    const int width = std::min(kBarWidth, columns_ - kBarFrame);
    if (width < kNarrowestBar) {
        redraw(status);
        return;
    }
    const int filled = position * width / kLastRead;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '.');
    redraw("[" + bar + "] " + status);
}

void ProgressDisplay::Finish(const DownloadReport& report) {
    std::lock_guard lock(mutex_);
    const Phase phase = std::exchange(phase_, Phase::Finished);
    if (phase == Phase::Handshake && drawBar_) eraseLine();
    if (phase != Phase::Transfer) {
        std::fflush(out_);
        return;
    }
    if (drawBar_) {
        if (report.endLineArrived) drawBar(kLastRead, true);
        ventrix::WriteText(out_, "\n");
    }
    const std::string reads =
        CountText(static_cast<std::size_t>(report.transferReads), "read", "reads");
    if (report.outcome == DownloadOutcome::Stopped) {
        ventrix::PrintText(out_, "%s: transfer stopped: %zu bytes in %s; port closed\n",
                           portLabel_.c_str(), report.received.size(), reads.c_str());
    } else if (report.endLineArrived) {
        ventrix::PrintText(out_, "%s: transfer done: %zu bytes in %s; port closed\n",
                           portLabel_.c_str(), report.received.size(), reads.c_str());
    } else {
        ventrix::PrintText(out_, "%s: transfer ended without the log's end line: %s; port closed\n",
                           portLabel_.c_str(), IncompleteLogReason(report).c_str());
    }
    std::fflush(out_);
}

}  // namespace ventrix
