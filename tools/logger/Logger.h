// The logger's event loop: commands from the line, paced answers to it, the
// job opening and closing the port, and the signals that stop it.
//
// Everything runs on one thread around ppoll: the line (the pty master), a
// signalfd for SIGINT, SIGTERM and SIGHUP, and an inotify watch on the slave
// that sees the job open and close the port.
#pragma once

#include "tools/logger/CommandScanner.h"
#include "tools/logger/LineWriter.h"
#include "tools/logger/Options.h"
#include "tools/logger/PseudoTerminal.h"
#include "tools/logger/Responder.h"

namespace ventrix::logger {

enum class StopReason { Signal, HungUp, LineFailed };

class Logger {
  public:
    Logger(const LoggerOptions& options, PseudoTerminal& line, Responder& responder, int signalFd,
           int watchFd);

    StopReason run();

  private:
    bool onLineInput();
    void onCommand(const Sentence& sentence);
    void onPortEvents();
    bool closedByAll();
    bool onWriteDone(const WriteResult& result);
    void hangUp();

    const LoggerOptions& options_;
    PseudoTerminal& line_;
    Responder& responder_;
    int signalFd_;
    int watchFd_;
    CommandScanner scanner_;
    LineWriter writer_;
    int openers_ = 0;  // the job's descriptors on the slave (ours not counted)
    bool hungUp_ = false;
};

}  // namespace ventrix::logger
