#include "tools/cli/PortsCommand.h"

#include <algorithm>

#include "job/OutcomeText.h"
#include "platform/console/Console.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"
#include "platform/serial/PortMap.h"
#include "tools/cli/PortCheck.h"
#include "tools/shared/SerialDevices.h"

namespace ventrix {

namespace {

int checkPort(const CliOptions& options, std::FILE* out) {
    const PortCheck check =
        DecidePortCheck(GatherPortCheckFacts(options.checkPort, options.probe, "/dev", "/sys"));
    for (const std::string& line : FormatPortCheck(check, options.checkPort)) {
        ventrix::PrintText(out, "%s\n", line.c_str());
    }
    return check.usable ? 0 : kExitNoFile;
}

}  // namespace

int RunPortsCommand(const CliOptions& options, std::FILE* out) {
    if (!options.checkPort.empty()) return checkPort(options, out);
    ventrix::PrintText(out, "port map folder: %s\n", PortMapDirectory().c_str());
    const std::vector<PortStatus> statuses = ListPorts(options.probe);
    for (const std::string& line : FormatPortStatuses(statuses)) {
        ventrix::PrintText(out, "%s\n", line.c_str());
    }
    // Once, for the first port whose device is missing.
    auto missing = std::find_if(statuses.begin(), statuses.end(),
                                [](const PortStatus& status) { return !status.exists; });
    if (missing != statuses.end()) {
        for (const std::string& line : OtherDevicesText(FindSerialDevices("/dev", "/sys"),
                                                        missing->name, PortMapDirectory())) {
            ventrix::PrintText(out, "%s\n", line.c_str());
        }
    }
    return 0;
}

}  // namespace ventrix
