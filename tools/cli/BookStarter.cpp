// ventrix-book.exe: the flight book's Start menu entry on Windows. It serves
// the book as "ventrix-cli book serve --open" does, or opens the page of the
// server that runs already, without a console window: a program of the
// Windows subsystem, with no console to print to, whose failure is said in a
// message box instead.

#include <cstdio>
#include <string>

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

}  // namespace

int wmain() {
    std::FILE* out = ventrix::OpenTemporaryFile();
    std::FILE* err = ventrix::OpenTemporaryFile();
    if (out == nullptr || err == nullptr) {
        ventrix::ShowMessage("Ventrix Flight Book", "no temporary file for the server's messages");
        return 1;
    }
    const int status = ventrix::RunVentrixCli({"book", "serve", "--open"}, out, err);
    if (status != 0) ventrix::ShowMessage("Ventrix Flight Book", textOf(err));
    std::fclose(out);
    std::fclose(err);
    return status;
}
