// The sentence that ends a book command the book failed part way: what the
// command could not do, the book's words, and what stands as it was or was
// done before the failure, so that the user knows which files to try again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/cli/BookCommandLine.h"

namespace ventrix {

struct BookFailure {
    BookCommand command = BookCommand::List;
    std::string book;                  // the book's path
    std::string what;                  // the book's words for the failure
    std::vector<std::string> added;    // add: the files in the book before the failure
    std::vector<std::string> stopped;  // add: the files the failure left out, each told so
    std::int64_t id = 0;               // show, remove: the flight
    std::size_t written = 0;           // export: the files written before the failure
};

std::string BookFailureText(const BookFailure& failure);

// "the disk is full" for a full disk, else the book's words: what each file
// the failure stopped is told.
std::string NotAddedReason(int sqliteCode, const std::string& what);

}  // namespace ventrix
