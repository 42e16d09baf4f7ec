#include "tools/shared/Print.h"

#include "job/OutcomeText.h"
#include "platform/console/Console.h"

namespace ventrix {

namespace {

constexpr char kProgram[] = "ventrix-cli: ";

}  // namespace

void PrintError(std::FILE* err, const std::string& line) {
    ventrix::PrintText(err, "%s%s\n", kProgram, line.c_str());
}

void PrintWarning(std::FILE* err, const std::string& line) {
    ventrix::PrintText(err, "%swarning: %s\n", kProgram, line.c_str());
}

void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err) {
    if (written) {
        ventrix::PrintText(out, "%s\n", text.line.c_str());
        std::fflush(out);
    } else {
        PrintError(err, text.line);
    }
    if (!text.detail.empty()) ventrix::PrintText(err, "  (%s)\n", text.detail.c_str());
    std::size_t at = 0;
    while (at < text.hint.size()) {
        std::size_t end = text.hint.find('\n', at);
        if (end == std::string::npos) end = text.hint.size();
        ventrix::PrintText(err, "hint: %.*s\n", static_cast<int>(end - at), text.hint.c_str() + at);
        at = end + 1;
    }
}

}  // namespace ventrix
