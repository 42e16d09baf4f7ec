#include "flightlog/WholeFileNames.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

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

// The whole number digits spell, written without a leading zero, or 0.
int numberIn(std::string_view digits) {
    if (digits.empty() || digits.starts_with('0')) return 0;
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return number;
}

#ifdef _WIN32
// name split before its ending: "1435150608" and ".kml"; a name whose only
// dot leads it (".kml", a hidden file) has no ending.
std::pair<std::string_view, std::string_view> stemAndEnding(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}
#endif

}  // namespace

#ifdef _WIN32
// On Windows a backup keeps the file's ending, so that Explorer still opens
// it with the file's program: "NAME~.kml", then "NAME~2.kml", "NAME~3.kml", ...
std::string BackupName(const std::string& name, int number) {
    const auto [stem, ending] = stemAndEnding(name);
    std::string backup = std::string(stem) + "~";
    if (number > 1) backup += std::to_string(number);
    return backup + std::string(ending);
}

int BackupNumber(std::string_view entry, const std::string& name) {
    const auto [stem, ending] = stemAndEnding(name);
    const std::size_t lead = stem.size() + 1;
    if (entry.size() < lead + ending.size() || !entry.starts_with(stem) ||
        entry[stem.size()] != '~' || !entry.ends_with(ending)) {
        return 0;
    }
    const std::string_view digits = entry.substr(lead, entry.size() - lead - ending.size());
    if (digits.empty()) return 1;
    const int number = numberIn(digits);
    return number >= 2 ? number : 0;
}
#else
// Elsewhere as GNU's tools number backups: "NAME~", then "NAME.~2~", "NAME.~3~", ...
std::string BackupName(const std::string& name, int number) {
    if (number <= 1) return name + "~";
    return name + ".~" + std::to_string(number) + "~";
}

int BackupNumber(std::string_view entry, const std::string& name) {
    if (entry.size() == name.size() + 1 && entry.starts_with(name) && entry.ends_with('~'))
        return 1;
    const std::string prefix = name + ".~";
    if (entry.size() < prefix.size() + 2 || !entry.starts_with(prefix) || !entry.ends_with('~'))
        return 0;
    const int number = numberIn(entry.substr(prefix.size(), entry.size() - prefix.size() - 1));
    return number >= 2 ? number : 0;
}
#endif

int NextBackupNumber(const std::string& name, const std::vector<std::string>& files) {
    int highest = 0;
    for (const std::string& entry : files) highest = std::max(highest, BackupNumber(entry, name));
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
