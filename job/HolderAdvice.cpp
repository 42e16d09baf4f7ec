#include "job/HolderAdvice.h"

#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

struct KnownHolder {
    const char* program;
    const char* advice;  // "%s" stands for the device's name below /dev
};

// clang-format off
constexpr KnownHolder kKnownHolders[] = {
    {"ModemManager", "ModemManager probes new serial devices for a modem: a udev rule with "
                     "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the adapter keeps it off the port, or "
                     "stop it with \"sudo systemctl stop ModemManager\""},
    {"brltty",       "brltty takes common USB serial adapters for braille displays: without a "
                     "braille display, remove the brltty package (\"sudo apt remove brltty\"), "
                     "else its udev rule for the adapter"},
    {"gpsd",         "gpsd takes GPS devices: stop it with \"sudo systemctl stop gpsd.socket "
                     "gpsd\""},
    {"agetty",       "a login console runs on the port: stop it with \"sudo systemctl stop "
                     "serial-getty@%s\""},
    {"getty",        "a login console runs on the port: stop it with \"sudo systemctl stop "
                     "serial-getty@%s\""},
};
// clang-format on

std::string nameBelowDev(const std::string& device) {
    constexpr std::string_view kDev = "/dev/";
    return device.starts_with(kDev) ? device.substr(kDev.size()) : device;
}

}  // namespace

std::string HolderAdvice(const std::string& program, const std::string& device) {
    for (const KnownHolder& known : kKnownHolders) {
        if (program != known.program) continue;
        std::string advice = known.advice;
        if (std::size_t at = advice.find("%s"); at != std::string::npos) {
            advice.replace(at, 2, EscapedText(nameBelowDev(device)));
        }
        return advice;
    }
    return {};
}

std::string HoldersText(const std::vector<DeviceHolder>& holders) {
    std::string text;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        if (i > 0) text += i + 1 == holders.size() ? " and " : ", ";
        text += EscapedText(holders[i].program) + " (pid " + std::to_string(holders[i].pid) + ")";
    }
    return text;
}

}  // namespace ventrix
