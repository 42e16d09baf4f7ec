// A pseudo-terminal that stands in for a serial device in tests: the test
// talks on the master side, the code under test opens slavePath().
//
// The slave is set raw before anything is sent, and the terminal keeps one
// slave descriptor of its own open, so that the master does not report a
// hang-up before the code under test has opened the slave.
#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>

namespace ventrix {

class PseudoTerminal {
  public:
    // raw false leaves the slave as a new terminal starts: cooked, with echo.
    explicit PseudoTerminal(bool raw = true);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }

    // The slave's settings, as any program that opens it finds them.
    termios slaveSettings() const;
    bool setSlaveSettings(const termios& settings) const;

    // Writes all of bytes to the master side; false when it could not.
    bool send(std::string_view bytes) const;
    // Reads from the master side until n bytes arrived or timeout passed.
    std::string receive(std::size_t n, std::chrono::milliseconds timeout) const;
    // The device goes away: the master closes (and with it, unread input).
    void hangUp();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A port map of its own for one test: XDG_CONFIG_HOME points at a temporary
// folder whose ventrix/ports/<name> links to device. Set it up before any
// thread starts; the previous XDG_CONFIG_HOME comes back at the end.
class TestPortMap {
  public:
    TestPortMap();
    ~TestPortMap();
    TestPortMap(const TestPortMap&) = delete;
    TestPortMap& operator=(const TestPortMap&) = delete;
    // Makes name (e.g. "COM1") open device; false when the link failed.
    bool map(const std::string& name, const std::string& device) const;

  private:
    TempDir home_;
    bool hadPrevious_ = false;
    std::string previous_;
};

}  // namespace ventrix
