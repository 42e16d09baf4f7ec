// Another program that has a device open, as ModemManager, brltty, gpsd or a
// getty holds a serial adapter: a copy of cat under that program's name,
// reading the line into a file of its own. It is started apart from the test
// (its parent is not the test's process), as such programs are.
#pragma once

#include <string>

#include "tests/support/PseudoTerminal.h"

namespace ventrix {

class HeldDevice {
  public:
    HeldDevice(const std::string& program, const std::string& device);
    ~HeldDevice();
    HeldDevice(const HeldDevice&) = delete;
    HeldDevice& operator=(const HeldDevice&) = delete;

    // True once the program runs under its name with the device open.
    bool ok() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // What the program has read from the line so far.
    std::string readSoFar() const;

  private:
    TempDir dir_;
    std::string readFile_;
    int pid_ = -1;
};

}  // namespace ventrix
