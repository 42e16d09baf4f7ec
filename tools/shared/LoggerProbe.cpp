#include "tools/shared/LoggerProbe.h"

#include "flightlog/Utf8.h"
#include "job/DownloadSteps.h"
#include "platform/serial/CommPort.h"

namespace ventrix {

LoggerAnswer AskForLogger(const std::string& name) {
    HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return {};
    ConfigurePort(port);
    char reply[kHandshakeReadSize];
    DWORD got = 0;
    const bool logger = PingOnce(port, reply, got);
    CloseHandle(port);
    return {true, logger, logger ? std::string() : std::string(reply, got)};
}

std::string LoggerAnswerText(const LoggerAnswer& answer) {
    if (!answer.opened) return {};
    if (answer.logger) return "answers PING as a logger";
    if (answer.reply.empty()) return "no answer to PING";
    return "answered PING, but not as a logger: \"" + ventrix::EscapedText(answer.reply) + "\"";
}

std::string ProbeForLogger(const std::string& name) { return LoggerAnswerText(AskForLogger(name)); }

}  // namespace ventrix
