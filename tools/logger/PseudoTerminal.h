// The logger's end of the line: a pseudo-terminal whose slave the job opens.
//
// The slave is set raw before anything is sent (a new pty starts cooked, with
// echo on), and the logger keeps a slave descriptor of its own open so that
// the line does not hang up when the job closes the port between downloads.
// It takes no flock on the slave: the job's open takes that.
#pragma once

#include <string>

namespace ventrix::logger {

class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { close(); }

    // Empty on success, else what failed.
    std::string open();
    void close();

    int master() const { return master_; }
    int slave() const { return slave_; }
    const std::string& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace ventrix::logger
