#include "tools/logger/Responder.h"

namespace ventrix::logger {

namespace {

// Longer than the job's 10 ms gap between bytes, so its read ends inside the reply.
constexpr std::chrono::milliseconds kSplitPause{30};

}  // namespace

Responder::Responder(const LoggerOptions& options, std::string logAnswer)
    : options_(options), logAnswer_(std::move(logAnswer)) {}

std::vector<Burst> Responder::onPing() {
    ++pings_;
    if (options_.silent) return {};
    return reply(pings_ < options_.pongOn ? PingReply::Bare : options_.reply);
}

std::vector<Burst> Responder::reply(PingReply form) const {
    switch (form) {
        case PingReply::Accepted:
            return {{"PONG\n"}};
        case PingReply::Bare:
            return {{"PONG"}};
        case PingReply::TwoBytes:
            return {{"PONG\r\n"}};
        case PingReply::Split:
            return {{"PO"}, {"NG\n", kSplitPause}};
    }
    return {};
}

std::vector<Burst> Responder::onGetLog() const {
    if (options_.silent) return {};
    Burst log{logAnswer_, {}, "log"};
    if (options_.hangUpAfter) {
        if (*options_.hangUpAfter < log.bytes.size()) log.bytes.resize(*options_.hangUpAfter);
        log.hangUpAfter = true;
    }
    return {log};
}

}  // namespace ventrix::logger
