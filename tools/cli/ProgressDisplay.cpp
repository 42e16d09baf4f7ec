#include "tools/cli/ProgressDisplay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "job/Protocol.h"

namespace {

constexpr int kLastRead = kTransferReads - 1;
constexpr int kBarWidth = 40;

std::string allReads() { return std::to_string(kTransferReads) + " reads, about two minutes"; }

static_assert(kParity == NOPARITY && kStopBits == ONESTOPBIT, "the line is shown as 8N1");

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* out, bool drawBar, std::string portLabel, bool untilEnd)
    : out_(out), drawBar_(drawBar), portLabel_(std::move(portLabel)), untilEnd_(untilEnd) {}

void ProgressDisplay::SetPos(int nPos) {
    switch (phase_) {
        case Phase::Opening:
            phase_ = Phase::Handshake;
            std::fprintf(out_, "%s: opened at %lu bit/s, %uN1; waking the logger (PING)\n",
                         portLabel_.c_str(), static_cast<unsigned long>(kBaudRate),
                         static_cast<unsigned>(kByteSize));
            std::fflush(out_);
            return;
        case Phase::Handshake:
            phase_ = Phase::Transfer;
            std::fprintf(out_, "%s: the logger answered PONG; receiving the log (%s)\n",
                         portLabel_.c_str(), untilEnd_ ? "until its end line" : allReads().c_str());
            break;
        case Phase::Transfer:
            break;
    }
    if (drawBar_) drawBar(nPos);
    std::fflush(out_);
}

void ProgressDisplay::drawBar(int position) {
    position = std::clamp(position, 0, kLastRead);
    if (position == shown_) return;
    shown_ = position;
    const int filled = position * kBarWidth / kLastRead;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(out_, "\r[%s] %3d/%d", bar.c_str(), position, kLastRead);
}

void ProgressDisplay::Finish(const DownloadReport& report) {
    if (phase_ != Phase::Transfer) return;
    if (drawBar_) std::fputc('\n', out_);
    std::fprintf(out_, "%s: transfer done: %zu bytes in %d %s; port closed\n", portLabel_.c_str(),
                 report.received.size(), report.transferReads,
                 report.transferReads == 1 ? "read" : "reads");
    std::fflush(out_);
}
