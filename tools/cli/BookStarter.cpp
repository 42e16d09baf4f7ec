// ventrix-book.exe: the flight book's Start menu entry on Windows. It serves
// the book as "ventrix-cli book serve --open" does, or opens the page of the
// server that runs already, without a console window: a program of the
// Windows subsystem, with no console to print to, whose failure is said in a
// message box instead, in a message box's words: titled by the Start menu
// entry, and ending with what to do next.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system/System.h"
#include "tools/cli/CommandLine.h"

namespace {

std::string textOf(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char piece[512];
    std::size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) text.append(piece, got);
    return text;
}

constexpr char kTitle[] = "Ventrix Flight Book";
constexpr std::string_view kProgramName = "ventrix-cli: ";

// The server's messages as a message box says them: without the program's
// name that begins each line on a console, and with what to do next.
std::string messageOf(const std::string& errors) {
    std::string text;
    std::size_t at = 0;
    while (at < errors.size()) {
        std::size_t end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        std::string_view line(errors.data() + at, end - at);
        if (line.starts_with(kProgramName)) line.remove_prefix(kProgramName.size());
        if (!line.empty()) text.append(line).append("\n");
        at = end + 1;
    }
    if (text.empty()) text = "The flight book's server did not start.\n";
    return text +
           "\nStart Ventrix Flight Book again from the Start menu. If it fails the same way, "
           "open the Start menu's \"Ventrix command prompt\" and run \"ventrix-cli book serve "
           "--open\": it says there what it does, step by step.";
}

}  // namespace

int wmain() {
    std::FILE* out = ventrix::OpenTemporaryFile();
    std::FILE* err = ventrix::OpenTemporaryFile();
    if (out == nullptr || err == nullptr) {
        ventrix::ShowMessage(kTitle, messageOf("no temporary file for the server's messages"));
        return 1;
    }
    const int status = ventrix::RunVentrixCli({"book", "serve", "--open"}, out, err);
    if (status != 0) ventrix::ShowMessage(kTitle, messageOf(textOf(err)));
    std::fclose(out);
    std::fclose(err);
    return status;
}
