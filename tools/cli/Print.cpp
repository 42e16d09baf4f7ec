#include "tools/cli/Print.h"

namespace {

constexpr char kProgram[] = "ventrix-cli: ";

}  // namespace

void PrintError(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%s%s\n", kProgram, line.c_str());
}

void PrintWarning(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%swarning: %s\n", kProgram, line.c_str());
}

void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err) {
    if (written) {
        std::fprintf(out, "%s\n", text.line.c_str());
        std::fflush(out);
    } else {
        PrintError(err, text.line);
    }
    if (!text.detail.empty()) std::fprintf(err, "  (%s)\n", text.detail.c_str());
    if (!text.hint.empty()) std::fprintf(err, "hint: %s\n", text.hint.c_str());
}
