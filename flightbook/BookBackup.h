// A copy of the book and taking one back. The copy is SQLite's online backup:
// one consistent snapshot, also while another process adds to the book. A
// copy is taken back only when it is a sound book of a schema this release
// knows, and the book it replaces is kept beside it.
#pragma once

#include <string>

namespace ventrix {

struct BackupResult {
    std::string file;
    int flights = 0;
};

// Writes the book at bookPath to file, whole or not at all (it is made under
// another name and renamed once complete).
BackupResult BackupFlightBook(const std::string& bookPath, const std::string& file);

struct RestoreResult {
    std::string kept;  // where the book that was replaced is kept: bookPath + "~"
    int flights = 0;
};

// Takes file back as the book at bookPath, keeping the book it replaces as
// bookPath + "~"; throws FlightBookError, the book unchanged, when file is not
// a sound flight book.
RestoreResult RestoreFlightBook(const std::string& bookPath, const std::string& file);

}  // namespace ventrix
