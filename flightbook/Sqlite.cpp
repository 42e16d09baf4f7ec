#include "flightbook/Sqlite.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "flightlog/PathText.h"
namespace ventrix {

namespace {

// How long a command waits for another process's write to end.
constexpr int kBusyTimeoutMilliseconds = 30000;

// "file:" and path with every byte but the unreserved ones as "%XX", and the
// parameter saying that the file does not change while it is open.
std::string unchangingFileUri(const std::string& path) {
    std::string uri = "file:";
    const std::u8string absolute = std::filesystem::absolute(PathFromUtf8(path)).generic_u8string();
    for (const char c : std::string(absolute.begin(), absolute.end())) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("-._~/", c) != nullptr) {
            uri += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            uri += escape;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

std::string SqliteFileName(const std::string& path) {
    const std::filesystem::path name = PathFromUtf8(path);
    if (path.empty() || name.has_root_name() || name.has_root_directory()) return path;
    return "./" + path;
}

SqliteDatabase::SqliteDatabase(const std::string& path, bool create, bool unchanging) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    if (unchanging) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    const std::string name = unchanging ? unchangingFileUri(path) : SqliteFileName(path);
    const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw FlightBookError("cannot open the book " + path + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Execute(const char* sql) {
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

// Two processes making a new book at once both switch it from the rollback
// journal to WAL. SQLite answers one of them "busy" at once instead of calling
// the busy handler, because waiting could deadlock; that one tries again once
// the other's switch is done, for as long as the busy timeout.
std::string SqliteDatabase::UseWalJournal() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
    while (true) {
        try {
            SqliteStatement pragma(*this, "PRAGMA journal_mode = WAL");
            return pragma.Step() ? pragma.Blob(0) : std::string();
        } catch (const FlightBookError& error) {
            if (error.sqliteCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::Changes() const { return sqlite3_changes(db_); }

void SqliteDatabase::CopyTo(SqliteDatabase& target) {
    sqlite3_backup* backup = sqlite3_backup_init(target.db_, "main", db_, "main");
    if (backup == nullptr)
        throw FlightBookError(target.LastError(), sqlite3_errcode(target.db_) & 0xFF);
    // All pages in one step: one read transaction, so one snapshot.
    int code = SQLITE_OK;
    do {
        code = sqlite3_backup_step(backup, -1);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) sqlite3_sleep(10);
    } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) throw FlightBookError(sqlite3_errstr(code), code & 0xFF);
}

std::string SqliteDatabase::LastError() const {
    std::string message = sqlite3_errmsg(db_);
    // "disk I/O error" says little; the system's reason (a full disk) more.
    const int code = sqlite3_errcode(db_) & 0xFF;
    const bool systemCall = code == SQLITE_IOERR || code == SQLITE_FULL ||
                            code == SQLITE_CANTOPEN || code == SQLITE_READONLY;
    if (const int error = sqlite3_system_errno(db_); systemCall && error != 0) {
        message += std::string(" (") + std::strerror(error) + ")";
    }
    return message;
}

void SqliteDatabase::Check(int code) const {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
    // A write that found the disk full is a full disk, whatever step it was.
    const bool full = (code & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(db_) == ENOSPC;
    throw FlightBookError(LastError(), full ? SQLITE_FULL : code & 0xFF);
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
    db_.Check(sqlite3_prepare_v2(db.db_, sql, -1, &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    db_.Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    db_.Check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    db_.Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob, never NULL: an empty value is still a value.
    db_.Check(sqlite3_bind_blob(statement_, index, bytes.empty() ? "" : bytes.data(),
                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    db_.Check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    db_.Check(code);
    return code == SQLITE_ROW;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const {
    // SQLite keeps a NaN as NULL.
    if (IsNull(column)) return std::numeric_limits<double>::quiet_NaN();
    return sqlite3_column_double(statement_, column);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::optional<std::int64_t> SqliteStatement::OptionalInteger(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Integer(column);
}

std::string SqliteStatement::Blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    db_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    db_.Execute("COMMIT");
    open_ = false;
}

}  // namespace ventrix
