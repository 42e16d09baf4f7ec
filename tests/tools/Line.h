// The slave end of ventrix-logger's line (tests/support/LoggerProcess.h starts
// the logger) opened as any program opens a serial device.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/LoggerProcess.h"
#include "tests/support/WireProtocol.h"

namespace ventrix {

using namespace std::chrono_literals;

// The port as the job sees it: the slave opened with plain POSIX calls, raw.
class Line {
  public:
    explicit Line(const std::string& path);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool send(std::string_view bytes) const;
    // Bytes until quiet passes without one (or total passes, or the line ends).
    std::string receiveUntilQuiet(std::chrono::milliseconds quiet,
                                  std::chrono::milliseconds total = 5000ms) const;
    // Until n bytes arrived, or timeout passed.
    std::string receive(std::size_t n, std::chrono::milliseconds timeout) const;
    // A reply of the expected size, and whatever follows it at once: nothing
    // more when the logger sent exactly that.
    std::string reply(std::size_t expectedSize) const;
    // True when the line reports a hang-up within timeout.
    bool hangsUpWithin(std::chrono::milliseconds timeout) const;

  private:
    int fd_ = -1;
};

// The sample flight as checked in beside the logger.
std::string SampleFlightFile();

}  // namespace ventrix
