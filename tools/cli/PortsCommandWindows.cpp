// "ventrix-cli ports" on Windows: the ports the system lists (PortList.h);
// with --check, everything about one port (PortCheckWindows.h).
#include <cstdio>

#include "platform/console/Console.h"
#include "tools/cli/CommandLine.h"
#include "tools/cli/PortCheckWindows.h"
#include "tools/cli/PortsCommand.h"

namespace ventrix {

int RunPortsCommand(const CliOptions& options, std::FILE* out) {
    if (!options.checkPort.empty()) {
        const PortCheck check =
            DecideWindowsPortCheck(GatherWindowsPortCheckFacts(options.checkPort, options.probe));
        for (const std::string& line : FormatPortCheck(check, options.checkPort)) {
            ventrix::PrintText(out, "%s\n", line.c_str());
        }
        return check.usable ? 0 : kExitNoFile;
    }
    const std::vector<PortStatus> statuses = ListPorts(options.probe);
    if (statuses.empty()) ventrix::PrintText(out, "the system lists no serial port\n");
    for (const std::string& line : FormatPortStatuses(statuses)) {
        ventrix::PrintText(out, "%s\n", line.c_str());
    }
    return 0;
}

}  // namespace ventrix
