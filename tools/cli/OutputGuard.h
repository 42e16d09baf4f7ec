// What an output may be: a regular file or a name not yet taken, and never
// the flight book in use or its journal files. Checked before anything is
// written, because the writer replaces whatever has the name (a device, the
// book) by a new regular file.
#pragma once

#include <string>

namespace ventrix {

enum class OutputKind { New, Regular, Folder, Fifo, Device, Other };

// What stands at the output's name, links followed.
struct OutputFacts {
    OutputKind kind = OutputKind::New;
    std::string bookFile;  // the book's file the output is ("", "-wal", "-shm" after the book)
    bool isBookFile = false;
};

// The facts of path, against the book at bookPath (empty: no book in use).
OutputFacts ExamineOutput(const std::string& path, const std::string& bookPath);

// The reason path may not be written ("it is the flight book"), or empty.
std::string OutputRefusal(const OutputFacts& facts);

// The error line for an output that may not be written, or empty when it may;
// shownPath as the user should read it (escaped).
std::string CheckOutput(const std::string& path, const std::string& shownPath,
                        const std::string& bookPath);

}  // namespace ventrix
