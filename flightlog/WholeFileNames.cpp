#include "flightlog/WholeFileNames.h"

#include <charconv>

#include "flightlog/WholeFile.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

#ifdef _WIN32
constexpr char kFolderSeparators[] = "/\\";
#else
constexpr char kFolderSeparators[] = "/";
#endif

// The process id in "PID-N", or 0 when middle is not of that form.
long ownerIn(std::string_view middle) {
    std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return 0;
    long pid = 0;
    auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, pid);
    if (error != std::errc() || end != middle.data() + dash || pid <= 0) return 0;
    for (char c : middle.substr(dash + 1)) {
        if (c < '0' || c > '9') return 0;
    }
    return pid;
}

}  // namespace

std::string HiddenTemporaryName(const std::string& name, long pid, int attempt) {
    return "." + name + "." + std::to_string(pid) + "-" + std::to_string(attempt) +
           std::string(kTemporarySuffix);
}

long HiddenTemporaryOwner(std::string_view entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() <= prefix.size() + kTemporarySuffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(kTemporarySuffix)) {
        return 0;
    }
    entry.remove_prefix(prefix.size());
    entry.remove_suffix(kTemporarySuffix.size());
    return ownerIn(entry);
}

namespace {

struct FolderAndName {
    std::string folder;  // empty: the current one
    std::string name;
};

FolderAndName split(const std::string& path) {
    std::size_t slash = path.find_last_of(kFolderSeparators);
    if (slash == std::string::npos) return {{}, path};
    return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

const char* folderOrCurrent(const FolderAndName& parts) {
    return parts.folder.empty() ? nullptr : parts.folder.c_str();
}

}  // namespace

WholeFileResult WriteWholeFileAt(const std::string& path, std::string_view data) {
    FolderAndName parts = split(path);
    return WriteWholeFileIn(folderOrCurrent(parts), parts.name, data);
}

WholeFileResult WriteWholeFileFrom(const std::string& path, const WholeFilePieces& pieces) {
    FolderAndName parts = split(path);
    return WriteWholeFilePiecesIn(folderOrCurrent(parts), parts.name, pieces);
}

int KeepAsBackupAt(const std::string& path, bool& kept) {
    FolderAndName parts = split(path);
    return KeepAsBackupIn(folderOrCurrent(parts), parts.name, kept);
}
