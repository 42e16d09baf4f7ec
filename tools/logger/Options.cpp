#include "tools/logger/Options.h"

#include <charconv>
#include <string_view>

#include "platform/serial/PortMap.h"

namespace ventrix::logger {

namespace {

const char kUsage[] =
    "Usage: ventrix-logger [options]\n"
    "Imitates the position logger on a pseudo-terminal entered in the port map as COMn.\n"
    "It answers $PING*10 and $GETLOG*12 until stopped with Ctrl-C or SIGTERM.\n"
    "\n"
    "  --port COMn          port map entry to create (COM1 to COM16; default COM1)\n"
    "  --log FILE           serve FILE verbatim instead of the built-in sample flight\n"
    "  --full-speed         send as fast as the line takes it (default: 115200 bit/s)\n"
    "  --pad                pad the answer to GETLOG to exactly 10000 bytes after the log\n"
    "\n"
    "Faults, one option each:\n"
    "  --pong-on K          answer \"PONG\" alone (rejected) to the first K-1 PINGs after\n"
    "                       each opening of the port, \"PONG\\n\" from the K-th on\n"
    "  --bare-pong          answer every PING with \"PONG\" alone (rejected)\n"
    "  --pong-crlf          answer every PING with \"PONG\\r\\n\" (rejected)\n"
    "  --split-reply        answer \"PO\", pause 30 ms, then \"NG\\n\"\n"
    "  --silent             never answer anything\n"
    "  --oversize           pad the answer to GETLOG to 10100 bytes\n"
    "  --garbage            send noise (no \"<\" in it) before the log\n"
    "  --no-end-line        leave out the log's \">\" line\n"
    "  --hang-up-after N    close the line once N bytes of the answer to GETLOG have\n"
    "                       been read from it, then stop\n"
    "  -h, --help           show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 on a clean stop, 1 when the logger cannot start, 2 on bad usage.\n";

std::optional<long> parseCount(std::string_view text) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool isPortName(const std::string& name) {
    return !name.starts_with("/") && ResolvePortName(name).has_value();
}

class Parser {
  public:
    Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}

    ParsedCommandLine run() {
        for (index_ = 1; index_ < argc_; ++index_) {
            std::string_view arg = argv_[index_];
            std::string_view name = arg.substr(0, arg.find('='));
            if (arg.find('=') != std::string_view::npos)
                inlineValue_ = arg.substr(name.size() + 1);
            else
                inlineValue_.reset();
            if (name == "--help" || name == "-h") return {ParseStatus::Help, result_.options, {}};
            if (name == "--version") return {ParseStatus::Version, result_.options, {}};
            if (!apply(name)) {
                result_.status = ParseStatus::BadUsage;
                return result_;
            }
        }
        if (replyOptions_ > 1)
            return fail("--bare-pong, --pong-crlf and --split-reply exclude each other");
        result_.status = ParseStatus::Run;
        return result_;
    }

  private:
    bool apply(std::string_view name) {
        LoggerOptions& o = result_.options;
        if (name == "--full-speed") return flag(o.fullSpeed);
        if (name == "--silent") return flag(o.silent);
        if (name == "--garbage") return flag(o.garbage);
        if (name == "--no-end-line") return flag(o.noEndLine);
        if (name == "--pad") return size(o.padTo, kReceiveBufferSize);
        if (name == "--oversize") return size(o.padTo, kOversizeAnswer);
        if (name == "--bare-pong") return reply(PingReply::Bare);
        if (name == "--pong-crlf") return reply(PingReply::TwoBytes);
        if (name == "--split-reply") return reply(PingReply::Split);
        if (name == "--port") return port();
        if (name == "--log") return logFile();
        if (name == "--pong-on") return pongOn();
        if (name == "--hang-up-after") return hangUpAfter();
        failed("unknown option " + std::string(name));
        return false;
    }

    bool flag(bool& target) {
        if (inlineValue_) return failed(std::string(argv_[index_]) + " takes no value");
        target = true;
        return true;
    }
    bool size(std::size_t& target, std::size_t value) {
        bool set = true;
        if (!flag(set)) return false;
        target = value;
        return true;
    }
    bool reply(PingReply form) {
        bool set = true;
        if (!flag(set)) return false;
        result_.options.reply = form;
        ++replyOptions_;
        return true;
    }

    std::optional<std::string_view> value() {
        if (inlineValue_) return inlineValue_;
        if (index_ + 1 < argc_) return std::string_view(argv_[++index_]);
        failed(std::string(argv_[index_]) + " needs a value");
        return std::nullopt;
    }

    bool port() {
        auto v = value();
        if (!v) return false;
        if (!isPortName(std::string(*v)))
            return failed("--port takes COM1 to COM16, not \"" + std::string(*v) + "\"");
        result_.options.port = *v;
        return true;
    }
    bool logFile() {
        auto v = value();
        if (!v) return false;
        if (v->empty()) return failed("--log needs a file name");
        result_.options.logFile = *v;
        return true;
    }
    bool pongOn() {
        auto v = value();
        if (!v) return false;
        auto k = parseCount(*v);
        if (!k || *k < 1 || *k > 1000) return failed("--pong-on takes a number from 1 to 1000");
        result_.options.pongOn = static_cast<int>(*k);
        return true;
    }
    bool hangUpAfter() {
        auto v = value();
        if (!v) return false;
        auto n = parseCount(*v);
        if (!n) return failed("--hang-up-after takes a byte count");
        result_.options.hangUpAfter = static_cast<std::size_t>(*n);
        return true;
    }

    bool failed(std::string error) {
        if (result_.error.empty()) result_.error = std::move(error);
        return false;
    }
    ParsedCommandLine fail(std::string error) {
        failed(std::move(error));
        result_.status = ParseStatus::BadUsage;
        return result_;
    }

    int argc_;
    char** argv_;
    int index_ = 1;
    std::optional<std::string_view> inlineValue_;
    int replyOptions_ = 0;
    ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) { return Parser(argc, argv).run(); }

const char* UsageText() { return kUsage; }

}  // namespace ventrix::logger
