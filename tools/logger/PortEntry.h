// The logger's entry in the port map: a symbolic link named COMn in
// PortMapDirectory() that points at the pseudo-terminal's slave.
//
// An existing entry is replaced only when it is what a logger that was killed
// leaves behind: a link to nothing, or to a pseudo-terminal while no running
// logger keeps the entry (each holds its own entry open, O_PATH, for as long
// as it runs). Any other entry is somebody's port and is refused. The entry
// is removed only while it still points at our slave.
#pragma once

#include <string>

namespace ventrix::logger {

class PortEntry {
  public:
    PortEntry() = default;
    PortEntry(const PortEntry&) = delete;
    PortEntry& operator=(const PortEntry&) = delete;
    ~PortEntry() { remove(); }

    // Empty on success, else why the entry was not made. notice tells of a
    // stale link replaced.
    std::string create(const std::string& portName, const std::string& target, std::string& notice);
    void remove();

    const std::string& path() const { return path_; }

  private:
    void keep(const std::string& entry, const std::string& target);

    std::string path_;
    std::string target_;
    int held_ = -1;
};

}  // namespace ventrix::logger
