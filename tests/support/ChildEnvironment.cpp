#include "tests/support/ChildEnvironment.h"

#include <string_view>

extern char** environ;

namespace ventrix {

std::vector<std::string> EnvironmentWithConfigHome(const std::string& configHome) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).starts_with("XDG_CONFIG_HOME=")) continue;
        env.emplace_back(*e);
    }
    env.push_back("XDG_CONFIG_HOME=" + configHome);
    return env;
}

std::vector<char*> NullTerminatedPointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace ventrix
