// Windows tells of another program's open only by refusing the open itself
// (win32/CommPort.cpp), and never which program it is: nothing to look up.
#include "platform/serial/DeviceHolders.h"

namespace ventrix {

std::vector<DeviceHolder> FindDeviceHolders(const std::string&) { return {}; }

HolderSnapshot::HolderSnapshot() = default;

HolderSnapshot::~HolderSnapshot() = default;

}  // namespace ventrix
