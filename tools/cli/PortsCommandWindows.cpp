// "ventrix-cli ports" on Windows: the ports the system lists (PortList.h).
#include <cstdio>

#include "tools/cli/PortsCommand.h"

namespace ventrix {

int RunPortsCommand(const CliOptions& options, std::FILE* out) {
    const std::vector<PortStatus> statuses = ListPorts(options.probe);
    if (statuses.empty()) std::fprintf(out, "the system lists no serial port\n");
    for (const std::string& line : FormatPortStatuses(statuses)) {
        std::fprintf(out, "%s\n", line.c_str());
    }
    return 0;
}

}  // namespace ventrix
