// The rule of who holds a device, apart from reading /proc: facts in, holders out.
#include <sys/sysmacros.h>

#include <algorithm>
#include <unordered_map>

#include "platform/serial/DeviceHolders.h"

namespace ventrix {

namespace {

// Linux numbers pseudo-terminal slaves from major 136 on, 256 to a major.
constexpr unsigned kFirstTerminalMajor = 136;
constexpr unsigned kTerminalMajors = 8;

using Parents = std::unordered_map<int, int>;

// pid and its ancestors, as far as processes shows them.
std::vector<int> lineOf(const Parents& parents, int pid) {
    std::vector<int> line;
    // Bounded, in case a list read at different moments makes a cycle.
    while (pid > 0 && line.size() <= parents.size()) {
        line.push_back(pid);
        auto parent = parents.find(pid);
        if (parent == parents.end()) break;
        pid = parent->second;
    }
    return line;
}

// True for self, the processes it started and the ones that started it.
bool related(const Parents& parents, int pid, const std::vector<int>& selfLine, int self) {
    if (std::find(selfLine.begin(), selfLine.end(), pid) != selfLine.end()) return true;
    const std::vector<int> line = lineOf(parents, pid);
    return std::find(line.begin(), line.end(), self) != line.end();
}

template <typename T>
bool holds(const std::vector<T>& values, T value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

long TerminalNumber(std::uint64_t device) {
    const unsigned major = gnu_dev_major(device);
    if (major < kFirstTerminalMajor || major >= kFirstTerminalMajor + kTerminalMajors) return -1;
    return static_cast<long>((major - kFirstTerminalMajor) * 256 + gnu_dev_minor(device));
}

std::vector<DeviceHolder> HoldersOf(const std::vector<ProcessFiles>& processes,
                                    std::uint64_t device, int self) {
    Parents parents;
    for (const ProcessFiles& process : processes) parents[process.pid] = process.parent;
    const std::vector<int> selfLine = lineOf(parents, self);
    const long terminal = TerminalNumber(device);
    std::vector<DeviceHolder> holders;
    for (const ProcessFiles& process : processes) {
        if (!holds(process.devices, device)) continue;
        if (related(parents, process.pid, selfLine, self)) continue;
        if (terminal >= 0 && holds(process.terminalMasters, static_cast<unsigned>(terminal))) {
            continue;
        }
        holders.push_back({process.pid, process.program});
    }
    return holders;
}

}  // namespace ventrix
