// "ventrix-cli ports": COM1 to COM16, the device each stands for, whether it
// exists and opens, and what sysfs knows of the USB adapter behind it. On
// Windows: the ports the system lists, each with its driver's device, whether
// it opens, and the device manager's friendly name.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/cli/CommandLine.h"
#include "tools/shared/PortList.h"

namespace ventrix {

// Lists the ports on out (with options.probe, asks each free one for the
// logger). Returns the exit status (0). With options.checkPort, says
// everything about that port instead (PortCheck.h): 0 when it can be used, 1
// when not.
int RunPortsCommand(const CliOptions& options, std::FILE* out);

}  // namespace ventrix
