// The few SQLite calls the flight book makes, behind two owners: one for the
// connection and one for a prepared statement. Every value reaches SQL as a
// bound parameter; a failure is thrown as a FlightBookError with SQLite's own
// words, so that a command fails whole and its transaction rolls back.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ventrix {

// Why a book command failed, in words for the user.
class FlightBookError : public std::runtime_error {
  public:
    explicit FlightBookError(const std::string& what, int sqliteCode = 0)
        : std::runtime_error(what), sqliteCode_(sqliteCode) {}
    // SQLite's primary result code when SQLite failed, else 0.
    int sqliteCode() const { return sqliteCode_; }

  private:
    int sqliteCode_;
};

// path as SQLite is given it, so that it is always a file name: a relative
// path gets "./", so that ":memory:" and "file:..." name files. Empty stays
// empty (a private temporary database).
std::string SqliteFileName(const std::string& path);

class SqliteDatabase {
  public:
    // Opens the file path for reading and writing; creates it only when create
    // is set. With unchanging, opens it only for reading, as a file no one
    // writes meanwhile: SQLite then needs no files beside it, as in a folder
    // that cannot be written.
    SqliteDatabase(const std::string& path, bool create, bool unchanging = false);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements without parameters (schema steps, pragmas).
    void Execute(const char* sql);
    // Asks for the WAL journal (a no-op once the book has it) and returns the
    // journal mode SQLite answers: "wal", or the one it keeps where the file
    // system cannot give WAL its shared memory.
    std::string UseWalJournal();
    // The id the last insert on this connection gave its row.
    std::int64_t LastInsertId() const;
    // How many rows the last insert, update or delete changed.
    int Changes() const;
    // Copies this database, as one consistent snapshot, over the database of
    // target (SQLite's online backup): other connections may go on writing.
    void CopyTo(SqliteDatabase& target);
    // SQLite's message for the last failure on this connection.
    std::string LastError() const;
    // Throws a FlightBookError for code (an SQLite result) unless it is fine.
    void Check(int code) const;

  private:
    friend class SqliteStatement;
    friend class SqliteTransaction;
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
  public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQL's "?1".
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::string_view bytes);
    SqliteStatement& BindNull(int index);

    // True while a row is there to read; false once the statement is done.
    bool Step();
    // Steps once, expecting no row.
    void Run();

    // The columns of the rows it answers.
    int ColumnCount() const;
    std::int64_t Integer(int column) const;
    double Real(int column) const;  // NaN for NULL
    bool IsNull(int column) const;
    std::optional<std::int64_t> OptionalInteger(int column) const;
    std::string Blob(int column) const;

  private:
    SqliteDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE: the writer's lock at once, so that a second writer waits
// (the busy timeout) instead of failing half-way. Rolled back unless committed.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

  private:
    SqliteDatabase& db_;
    bool open_ = true;
};

}  // namespace ventrix
