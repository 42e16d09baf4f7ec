#include "tools/logger/LogAnswer.h"

namespace ventrix::logger {

namespace {

constexpr char kGarbage[] = "\r\nPONG\n\x01\x7f\xfe\x00?>noise 1.5,2.5,3\r\n";
constexpr char kPadByte = ' ';

}  // namespace

std::string_view GarbageLeadIn() { return {kGarbage, sizeof(kGarbage) - 1}; }

std::string_view WithoutEndLine(std::string_view log) {
    std::size_t start = log.find('<');
    if (start == std::string_view::npos) return log;
    std::size_t lineEnd = log.find('\n', start + 2);
    while (lineEnd != std::string_view::npos) {
        std::size_t line = lineEnd + 1;
        if (line < log.size() && log[line] == '>') return log.substr(0, line);
        lineEnd = log.find('\n', line);
    }
    return log;
}

std::string BuildLogAnswer(std::string_view log, const LoggerOptions& options) {
    std::string answer;
    if (options.garbage) answer += GarbageLeadIn();
    answer += options.noEndLine ? WithoutEndLine(log) : log;
    if (answer.size() < options.padTo) answer.append(options.padTo - answer.size(), kPadByte);
    return answer;
}

}  // namespace ventrix::logger
