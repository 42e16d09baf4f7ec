// The logger's side of the exchange: what it sends for each command.
//
// PINGs are counted from each opening of the port, so that --pong-on K holds
// for every download in a row.
#pragma once

#include <string>
#include <vector>

#include "tools/logger/Burst.h"
#include "tools/logger/Options.h"

namespace ventrix::logger {

class Responder {
  public:
    Responder(const LoggerOptions& options, std::string logAnswer);

    std::vector<Burst> onPing();
    std::vector<Burst> onGetLog() const;
    // The port was opened anew: the PING count starts again.
    void onPortOpened() { pings_ = 0; }

    int pings() const { return pings_; }

  private:
    std::vector<Burst> reply(PingReply form) const;

    const LoggerOptions& options_;
    std::string logAnswer_;
    int pings_ = 0;
};

}  // namespace ventrix::logger
