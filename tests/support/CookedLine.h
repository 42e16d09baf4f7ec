// A terminal line as another program keeps it, for the tests that check a
// port is left as it was found: a getty or a terminal program holds the
// device open, cooked and echoing, while Ventrix looks at it or downloads.
#pragma once

#include <termios.h>

#include <string>

namespace ventrix {

class CookedLine {
  public:
    // Opens device and gives it a terminal program's settings: canonical
    // input with echo and signals, output processing, 9600 bit/s, 7E1.
    explicit CookedLine(const std::string& device);
    ~CookedLine();
    CookedLine(const CookedLine&) = delete;
    CookedLine& operator=(const CookedLine&) = delete;

    bool ok() const { return fd_ >= 0; }
    // What the line holds now, and what this holder set.
    termios now() const;
    const termios& set() const { return set_; }

  private:
    void close();
    int fd_ = -1;
    termios set_{};
};

// True when a and b agree in every flag, both speeds and each control character.
bool SameTerminalSettings(const termios& a, const termios& b);

}  // namespace ventrix
