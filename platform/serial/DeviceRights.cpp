#include "platform/serial/DeviceRights.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace ventrix {

namespace {

// The groups the system's group list gives user (whose own group is primary).
std::vector<gid_t> groupListOf(const char* user, gid_t primary) {
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (getgrouplist(user, primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

std::vector<gid_t> loginGroups() {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    groups.push_back(getegid());
    return groups;
}

std::string groupName(gid_t id) {
    const group* entry = getgrgid(id);
    return entry != nullptr ? entry->gr_name : std::to_string(id);
}

// The names of groups, each once, in the order given.
std::vector<std::string> namesOf(const std::vector<gid_t>& groups) {
    std::vector<std::string> names;
    for (gid_t id : groups) {
        std::string name = groupName(id);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

bool holds(const std::vector<gid_t>& groups, gid_t group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

DeviceRights ReadDeviceRights(const std::string& device) {
    DeviceRights rights;
    struct stat info {};
    const passwd* user = getpwuid(geteuid());
    if (stat(device.c_str(), &info) != 0 || user == nullptr) return rights;
    rights.user = user->pw_name;
    const std::vector<gid_t> groupList = groupListOf(user->pw_name, user->pw_gid);
    const std::vector<gid_t> login = loginGroups();
    // Only now: getpwuid reuses the record that user points at.
    const passwd* owner = getpwuid(info.st_uid);
    rights.owner = owner != nullptr ? owner->pw_name : std::to_string(info.st_uid);
    rights.group = groupName(info.st_gid);
    rights.mode = info.st_mode & 07777;
    rights.inGroupList = holds(groupList, info.st_gid);
    rights.inThisLogin = holds(login, info.st_gid);
    rights.groupList = namesOf(groupList);
    rights.loginGroups = namesOf(login);
    rights.known = true;
    return rights;
}

}  // namespace ventrix
