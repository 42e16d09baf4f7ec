// ventrix-cli: the download job without a window, for scripts and for
// computers without a display; also converts saved logs and lists the ports.

#include <cstdio>

#include "tools/cli/CommandLine.h"
#include "tools/cli/ConvertCommand.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/PortsCommand.h"
#include "ventrix/Version.h"

namespace {

constexpr int kBadUsage = 2;

int run(const CliOptions& options) {
    switch (options.command) {
        case CliCommand::Download:
            return RunDownloadCommand(options, stdout, stderr);
        case CliCommand::Convert:
            return RunConvertCommand(options, stdout, stderr);
        case CliCommand::Ports:
            return RunPortsCommand(stdout);
    }
    return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    CliCommandLine commandLine = ParseCliCommandLine(argc, argv);
    switch (commandLine.action) {
        case CliAction::Help:
            std::fputs(CliUsageText(commandLine.command), stdout);
            return 0;
        case CliAction::Version:
            std::printf("ventrix-cli %s\n", ventrix::kVersion);
            return 0;
        case CliAction::BadUsage: {
            const std::string program = CliProgramName(commandLine.command);
            std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", program.c_str(),
                         commandLine.error.c_str(), program.c_str());
            return kBadUsage;
        }
        case CliAction::Run:
            break;
    }
    return run(commandLine.options);
}
