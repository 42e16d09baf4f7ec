// A test's own look into an SQLite file (a book, its backup, a foreign
// database), through the book's own SQLite layer: the same busy timeout as
// the book's commands, so that a read beside another process's write waits
// instead of failing, and every failure thrown with SQLite's words, which
// GoogleTest reports as the test's own failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/Sqlite.h"

namespace ventrix {

// A value as SQLite's text of it (a blob's bytes); nothing for NULL.
using SqliteValue = std::optional<std::string>;
using SqliteRow = std::vector<SqliteValue>;

class SqliteProbe {
  public:
    // Opens the file at path for reading and writing, as SQLite needs it to
    // read a WAL book that another process writes; with create, makes it.
    explicit SqliteProbe(const std::string& path, bool create = false);

    // Runs statements that take no parameter and answer no row.
    void Execute(const std::string& sql);
    // Every row that query answers.
    std::vector<SqliteRow> Rows(const std::string& query);
    // The one value of a query that answers one row of one column.
    SqliteValue Value(const std::string& query);
    // The one value, a whole number (never NULL).
    std::int64_t Integer(const std::string& query);

  private:
    SqliteDatabase db_;
};

// "a|b|NULL|": the row's values, each followed by "|", NULL written so, for
// comparing snapshots of a table.
std::string RowText(const SqliteRow& row);

}  // namespace ventrix
