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
    std::fprintf(stderr, "ventrix-cli: write error on standard output: %s\n", std::strerror(error));
    return status == kExitBadUsage ? status : kExitNoFile;
}

int runCommandLine(int argc, char** argv) {
    // A Windows console shows the UTF-8 text as it is meant only once told.
    ventrix::PrepareConsole(1);
    ventrix::PrepareConsole(2);
    return withOutputChecked(RunVentrixCli({argv + 1, argv + argc}, stdout, stderr));
}

}  // namespace

#ifdef _WIN32
// Windows gives the command line in UTF-16; its narrow form holds only what
// the ANSI code page can spell. Every name the program takes is UTF-8, as it
// is handed to the file calls and printed.
int wmain(int argc, wchar_t** wideArgv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(ventrix::Utf8OfPath(std::filesystem::path(wideArgv[i])));
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return runCommandLine(argc, argv.data());
}
#else
int main(int argc, char** argv) { return runCommandLine(argc, argv); }
#endif
