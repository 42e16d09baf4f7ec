#include "tools/cli/OutputGuard.h"

#include <filesystem>

#include "flightlog/PathText.h"

namespace ventrix {

namespace {

// The files of one book: SQLite keeps the WAL journal and its index beside it.
constexpr const char* kBookFileEndings[] = {"", "-wal", "-shm"};

OutputKind kindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::not_found:
            return OutputKind::New;
        case file_type::regular:
            return OutputKind::Regular;
        case file_type::directory:
            return OutputKind::Folder;
        case file_type::fifo:
            return OutputKind::Fifo;
        case file_type::block:
        case file_type::character:
            return OutputKind::Device;
        default:
            return OutputKind::Other;
    }
}

}  // namespace

OutputFacts ExamineOutput(const std::string& path, const std::string& bookPath) {
    OutputFacts facts;
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path), error);
    facts.kind = error && status.type() != std::filesystem::file_type::not_found
                     ? OutputKind::Other
                     : kindOf(status.type());
    if (bookPath.empty()) return facts;
    const auto name = std::filesystem::weakly_canonical(PathFromUtf8(path), error);
    for (const char* ending : kBookFileEndings) {
        // The same file by device and inode, whatever names lead to it; a
        // journal file also by its name, since SQLite would read a file there
        // as the journal the next time the book is opened.
        const std::string bookFile = bookPath + ending;
        const bool journalName =
            *ending != '\0' && !name.empty() &&
            name == std::filesystem::weakly_canonical(PathFromUtf8(bookFile), error);
        if (journalName ||
            std::filesystem::equivalent(PathFromUtf8(path), PathFromUtf8(bookFile), error)) {
            facts.isBookFile = true;
            facts.bookFile = bookFile;
            break;
        }
    }
    return facts;
}

std::string OutputRefusal(const OutputFacts& facts) {
    if (facts.isBookFile) {
        return facts.bookFile.ends_with("-wal") || facts.bookFile.ends_with("-shm")
                   ? "it is a journal file of the flight book in use, " + facts.bookFile
                   : "it is the flight book in use";
    }
    switch (facts.kind) {
        case OutputKind::New:
        case OutputKind::Regular:
            return {};
        case OutputKind::Folder:
            return "it is a folder";
        case OutputKind::Fifo:
            return "it is a FIFO, not a file";
        case OutputKind::Device:
            return "it is a device, not a file";
        case OutputKind::Other:
            break;
    }
    return "it is not a regular file";
}

std::string CheckOutput(const std::string& path, const std::string& shownPath,
                        const std::string& bookPath) {
    const std::string refusal = OutputRefusal(ExamineOutput(path, bookPath));
    if (refusal.empty()) return {};
    return "cannot write " + shownPath + ": " + refusal;
}

}  // namespace ventrix
