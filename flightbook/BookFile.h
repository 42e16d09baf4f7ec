// What may be used as the flight book: a missing file (then made), an empty
// one, or an SQLite database whose schema is the book's. Anything else is
// refused with its path before SQLite is handed the file, so that nothing of
// it is written and nothing is made beside it.
#pragma once

#include <cstdint>
#include <string>

#include "flightbook/Sqlite.h"

namespace ventrix {

enum class BookFileKind { Missing, Empty, Sqlite, NotSqlite, Folder, Fifo, Device, Other };

struct BookFileFacts {
    BookFileKind kind = BookFileKind::Missing;
    int error = 0;  // errno when the path could not be examined or read
};

// What the path is, from the file system: its type, and for a regular file
// whether it starts as SQLite files do. Opens nothing but a regular file.
BookFileFacts ExamineBookFile(const std::string& path);

// The sentence refusing path as the book, or empty when it may be used.
std::string BookFileRefusal(const std::string& path, const BookFileFacts& facts);

enum class BookSchema { Ours, Newer, Foreign };

// What the schema objects of db (type, name, table and SQL of each) are, against
// those that the schema's steps up to the book's user_version make in an empty
// database. version: the book's user_version.
BookSchema CheckBookSchema(SqliteDatabase& db, std::int64_t& version);

// "PATH is damaged (WHAT); left as it is".
std::string DamagedBookText(const std::string& path, const std::string& what);

// True for an SQLite result code that says the file is not sound.
bool IsDamageCode(int sqliteCode);

}  // namespace ventrix
