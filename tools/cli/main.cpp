// ventrix-cli: the download job without a window, for scripts and for
// computers without a display; also converts saved logs, lists the ports and
// keeps the flight book.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flightlog/PathText.h"
#include "platform/console/Console.h"
#include "tools/cli/CommandLine.h"

namespace {

// What went to standard output must have arrived, as GNU tools insist: a
// full disk or a closed pipe is an error, not a success.
int withOutputChecked(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    const int error = errno;
    ventrix::PrintText(stderr, "ventrix-cli: write error on standard output: %s\n",
                       std::strerror(error));
    return status == ventrix::kExitBadUsage ? status : ventrix::kExitNoFile;
}

// args: the words after the program's name.
int runCommandLine(const std::vector<std::string>& args) {
    // A Windows console shows the UTF-8 text as it is meant only once told.
    ventrix::PrepareConsole(1);
    ventrix::PrepareConsole(2);
    return withOutputChecked(ventrix::RunVentrixCli(args, stdout, stderr));
}

}  // namespace

#ifdef _WIN32
// Windows gives the command line in UTF-16; its narrow form holds only what
// the ANSI code page can spell. Every name the program takes is UTF-8, as it
// is handed to the file calls and printed.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(ventrix::Utf8OfPath(std::filesystem::path(argv[i])));
    }
    return runCommandLine(args);
}
#else
int main(int argc, char** argv) { return runCommandLine({argv + 1, argv + argc}); }
#endif
