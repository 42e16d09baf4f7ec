// ventrix-cli: the download job without a window, for scripts and for
// computers without a display; also converts saved logs, lists the ports and
// keeps the flight book.

#include <cerrno>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    // A Windows console shows the UTF-8 text as it is meant only once told.
    ventrix::PrepareConsole(1);
    ventrix::PrepareConsole(2);
    return withOutputChecked(RunVentrixCli({argv + 1, argv + argc}, stdout, stderr));
}
