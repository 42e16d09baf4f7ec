// Which other processes have a serial device open, as Windows knows of any
// program that has a port open. Linux tells only through each process's open
// files under /proc, as far as this user may see them; a device is matched by
// its numbers, so that any name of it counts.
//
// HoldersOf is the rule, on facts read elsewhere; FindDeviceHolders reads them.
// The port list opens sixteen ports: a HolderSnapshot makes them all one look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ventrix {

// One process as its open files show it.
struct ProcessFiles {
    int pid = 0;
    int parent = 0;
    std::string program;  // its name, as the system shows it (at most 15 bytes)
    // The character devices it has open, as st_rdev numbers.
    std::vector<std::uint64_t> devices;
    // The pseudo-terminals whose master side it has open, by their number.
    std::vector<unsigned> terminalMasters;
};

struct DeviceHolder {
    int pid = 0;
    std::string program;

    bool operator==(const DeviceHolder&) const = default;
};

// The processes that have device open, in the order given, but for self, the
// processes it started (and theirs), the ones that started it (a shell or a
// script: the user's own session, whose descriptors it may share), and one
// that has the master side of the pseudo-terminal device is: that one is the
// far end of the line, as a device is, not another program on it.
std::vector<DeviceHolder> HoldersOf(const std::vector<ProcessFiles>& processes,
                                    std::uint64_t device, int self);

// The number of the pseudo-terminal whose slave side device is, or -1.
long TerminalNumber(std::uint64_t device);

// The other processes that have the device at path open (links followed):
// none when it is not there or nobody can be seen holding it.
std::vector<DeviceHolder> FindDeviceHolders(const std::string& path);

// Every process as /proc (or procRoot) shows it to this user; a process whose
// open files this user may not see has none.
std::vector<ProcessFiles> ReadProcesses(const std::string& procRoot = "/proc");

// While one lives, FindDeviceHolders on this thread answers from one look at
// the processes, taken when it is first needed.
class HolderSnapshot {
  public:
    HolderSnapshot();
    ~HolderSnapshot();
    HolderSnapshot(const HolderSnapshot&) = delete;
    HolderSnapshot& operator=(const HolderSnapshot&) = delete;

  private:
    bool owns_ = false;  // false inside another snapshot, whose look is kept
};

}  // namespace ventrix
