// What to do about the programs that most often hold a serial adapter
// without the pilot having started them, and how a list of holders reads.
#pragma once

#include <string>
#include <vector>

#include "platform/serial/DeviceHolders.h"

namespace ventrix {

// One line of advice for a holder named program on device (links followed,
// "/dev/ttyS0"), or empty for a program without any.
std::string HolderAdvice(const std::string& program, const std::string& device);

// "ModemManager (pid 812)", "A (pid 1) and B (pid 2)", "A (pid 1), B (pid 2) and C (pid 3)".
std::string HoldersText(const std::vector<DeviceHolder>& holders);

}  // namespace ventrix
