// Windows refuses a port for want of rights without a group to join.
#include "platform/serial/DeviceRights.h"

namespace ventrix {

DeviceRights ReadDeviceRights(const std::string&) { return {}; }

}  // namespace ventrix
