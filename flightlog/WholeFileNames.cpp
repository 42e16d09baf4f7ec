#include "flightlog/WholeFileNames.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "flightlog/PathText.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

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

// The n of "NAME.~n~" (n from 2 on), or 0 when entry is no numbered backup of name.
int backupNumberOf(std::string_view entry, const std::string& name) {
    const std::string prefix = name + ".~";
    if (entry.size() < prefix.size() + 2 || !entry.starts_with(prefix) || !entry.ends_with('~'))
        return 0;
    std::string_view digits = entry.substr(prefix.size(), entry.size() - prefix.size() - 1);
    if (digits.starts_with('0')) return 0;
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 2) return 0;
    return number;
}

}  // namespace

std::string BackupName(const std::string& name, int number) {
    if (number <= 1) return name + "~";
    return name + ".~" + std::to_string(number) + "~";
}

int NextBackupNumber(const std::string& name, const std::vector<std::string>& files) {
    int highest = 0;
    for (const std::string& entry : files) {
        if (entry == name + "~") highest = std::max(highest, 1);
        highest = std::max(highest, backupNumberOf(entry, name));
    }
    // The last number there is stays the last: a free number below it would
    // make a newer backup look older.
    return highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
}

namespace {

const char* folderOrCurrent(const ventrix::PathParts& parts) {
    return parts.folder.empty() ? nullptr : parts.folder.c_str();
}

}  // namespace

WholeFileResult WriteWholeFileAt(const std::string& path, std::string_view data) {
    const ventrix::PathParts parts = ventrix::SplitPath(path);
    return WriteWholeFileIn(folderOrCurrent(parts), parts.name, data);
}

WholeFileResult WriteWholeFileFrom(const std::string& path, const WholeFilePieces& pieces) {
    const ventrix::PathParts parts = ventrix::SplitPath(path);
    return WriteWholeFilePiecesIn(folderOrCurrent(parts), parts.name, pieces);
}

int KeepAsBackupAt(const std::string& path, std::string& backup) {
    const ventrix::PathParts parts = ventrix::SplitPath(path);
    int error = KeepAsBackupIn(folderOrCurrent(parts), parts.name, backup);
    if (!backup.empty()) backup = path.substr(0, path.size() - parts.name.size()) + backup;
    return error;
}

}  // namespace ventrix
