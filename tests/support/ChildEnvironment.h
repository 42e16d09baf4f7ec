// The environment and argument vectors for starting a program under test with
// posix_spawn: this process's environment with XDG_CONFIG_HOME pointing at the
// test's own port map.
#pragma once

#include <string>
#include <vector>

namespace ventrix {

std::vector<std::string> EnvironmentWithConfigHome(const std::string& configHome);

// argv/envp form of strings, ending in nullptr; valid while strings lives.
std::vector<char*> NullTerminatedPointers(std::vector<std::string>& strings);

}  // namespace ventrix
