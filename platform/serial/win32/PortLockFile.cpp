// Windows keeps no lock files: a port opened there is the opener's alone, so
// the system's exclusive open is the lock, and no file names a holder.
#include "platform/serial/PortLockFile.h"

namespace ventrix {

std::string LockFolder() { return {}; }

std::optional<std::string> LockFilePath(const std::string&) { return std::nullopt; }

std::optional<LockHolder> FindLockHolder(const std::string&) { return std::nullopt; }

std::optional<LockHolder> FindStaleLockFile(const std::string&) { return std::nullopt; }

void SetStaleLockSeam(std::function<void(const std::string&)>) {}

}  // namespace ventrix
