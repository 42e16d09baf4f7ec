// Who may open a device, as far as it explains a refused open: its group, and
// whether this user is in that group by the system's group list and in this
// login. A user added to the group keeps the login's old groups until the
// next login.
#pragma once

#include <string>
#include <vector>

namespace ventrix {

struct DeviceRights {
    bool known = false;        // the device and this user could be looked up
    std::string group;         // the device's group, "dialout" on most systems
    unsigned mode = 0;         // the device's permission bits (0660)
    std::string user;          // this user's name
    bool inGroupList = false;  // the system's group list puts the user in group
    bool inThisLogin = false;  // this process has group among its groups
    std::string owner;         // the device's owner, "root" on most systems
    // The names of the user's groups by the system's group list and in this
    // login, for a listing of everything about a port.
    std::vector<std::string> groupList;
    std::vector<std::string> loginGroups;
};

// The rights on device (links followed), for this process's user.
DeviceRights ReadDeviceRights(const std::string& device);

}  // namespace ventrix
