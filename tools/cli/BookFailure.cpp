#include "tools/cli/BookFailure.h"

#include <sqlite3.h>

namespace ventrix {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string addConsequence(const std::vector<std::string>& added) {
    if (added.empty()) return "no file was added";
    return "added before: " + joined(added) + "; the other files were not added";
}

std::string filesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

std::string BookFailureText(const BookFailure& f) {
    const std::string book = "the book " + f.book + ": " + f.what;
    const std::string flight = "flight " + std::to_string(f.id);
    switch (f.command) {
        case BookCommand::Add:
            return "cannot add to " + book + "; " + addConsequence(f.added);
        case BookCommand::Remove:
            return "cannot remove " + flight + " from " + book + "; the change was not made";
        case BookCommand::Show:
            return "cannot show " + flight + " of " + book;
        case BookCommand::Export:
            return "cannot export from " + book + "; " + filesText(f.written) +
                   " written before, the rest not";
        case BookCommand::Report:
            return "cannot read " + book + "; no report was written";
        case BookCommand::Check:
            return "cannot check " + book;
        case BookCommand::Edit:
            return "cannot edit " + flight + " in " + book + "; no flight was changed";
        case BookCommand::Site:
            return "cannot rename the site in " + book + "; no site was renamed";
        case BookCommand::Sites:
        case BookCommand::Gliders:
        case BookCommand::Stats:
            return "cannot read " + book;
        case BookCommand::Backup:
        case BookCommand::Restore:
        case BookCommand::List:
        case BookCommand::Serve:  // these say their failures themselves
            break;
    }
    return "cannot list " + book;
}

std::string NotAddedReason(int sqliteCode, const std::string& what) {
    if (sqliteCode == SQLITE_FULL) return "the disk is full";
    return what;
}

}  // namespace ventrix
