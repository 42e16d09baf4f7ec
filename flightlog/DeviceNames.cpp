#include "flightlog/DeviceNames.h"

#include <array>

namespace ventrix {

namespace {

constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                      "NUL", "CONIN$", "CONOUT$"};
// Followed by one digit from 1 to 9.
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

bool IsWindowsDeviceName(std::string_view fileName) {
    std::string_view base = fileName.substr(0, fileName.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    for (std::string_view device : kDevices) {
        if (sameIgnoringCase(base, device)) return true;
    }
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    for (std::string_view device : kNumberedDevices) {
        if (sameIgnoringCase(base.substr(0, 3), device)) return true;
    }
    return false;
}

}  // namespace ventrix
