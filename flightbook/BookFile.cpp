#include "flightbook/BookFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "flightbook/BookSchema.h"
#include "flightlog/PathText.h"

namespace ventrix {

namespace {

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";

BookFileKind kindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::not_found:
            return BookFileKind::Missing;
        case file_type::regular:
            return BookFileKind::Sqlite;  // until its first bytes say otherwise
        case file_type::directory:
            return BookFileKind::Folder;
        case file_type::fifo:
            return BookFileKind::Fifo;
        case file_type::block:
        case file_type::character:
            return BookFileKind::Device;
        default:
            return BookFileKind::Other;
    }
}

const char* kindText(BookFileKind kind) {
    switch (kind) {
        case BookFileKind::NotSqlite:
            return "not an SQLite database";
        case BookFileKind::Folder:
            return "a folder";
        case BookFileKind::Fifo:
            return "a FIFO";
        case BookFileKind::Device:
            return "a device";
        case BookFileKind::Other:
            return "not a regular file";
        case BookFileKind::Missing:
        case BookFileKind::Empty:
        case BookFileKind::Sqlite:
            break;
    }
    return nullptr;
}

// Each schema object as (type, name, table, SQL); SQLite's own (statistics,
// automatic indexes) follow from the others or from maintenance, not from a program.
using SchemaObjects = std::set<std::tuple<std::string, std::string, std::string, std::string>>;

SchemaObjects schemaOf(SqliteDatabase& db) {
    SchemaObjects objects;
    SqliteStatement rows(db,
                         "SELECT type, name, tbl_name, sql FROM sqlite_master "
                         "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (rows.Step()) objects.emplace(rows.Blob(0), rows.Blob(1), rows.Blob(2), rows.Blob(3));
    return objects;
}

}  // namespace

BookFileFacts ExamineBookFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path), error);
    if (error && status.type() != std::filesystem::file_type::not_found) {
        return {BookFileKind::Other, error.value()};
    }
    const BookFileKind kind = kindOf(status.type());
    if (kind != BookFileKind::Sqlite) return {kind, 0};
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) return {BookFileKind::Other, errno != 0 ? errno : EACCES};
    char head[sizeof kSqliteMagic] = {};
    file.read(head, sizeof head);
    if (file.gcount() == 0) return {BookFileKind::Empty, 0};
    const bool sqlite = file.gcount() == static_cast<std::streamsize>(sizeof head) &&
                        std::memcmp(head, kSqliteMagic, sizeof head) == 0;
    return {sqlite ? BookFileKind::Sqlite : BookFileKind::NotSqlite, 0};
}

std::string BookFileRefusal(const std::string& path, const BookFileFacts& facts) {
    if (facts.error != 0) {
        return "cannot read the book " + path + ": " + std::strerror(facts.error) +
               "; left as it is";
    }
    const char* what = kindText(facts.kind);
    if (what == nullptr) return {};
    return path + " is not a flight book (" + what + "); left as it is";
}

BookSchema CheckBookSchema(SqliteDatabase& db, std::int64_t& version) {
    // One snapshot for both reads: another process may be making the book.
    db.Execute("BEGIN");
    SchemaObjects objects;
    try {
        SqliteStatement read(db, "PRAGMA user_version");
        read.Step();
        version = read.Integer(0);
        objects = schemaOf(db);
    } catch (const FlightBookError&) {
        try {
            db.Execute("ROLLBACK");
        } catch (const FlightBookError&) {
            // SQLite ended the transaction itself on the failure.
        }
        throw;
    }
    db.Execute("COMMIT");
    if (version > BookSchemaVersion()) return BookSchema::Newer;
    if (version < 0) return BookSchema::Foreign;
    SqliteDatabase expected("", true);  // a private temporary database
    for (int step = 0; step < version; ++step) RunSchemaStep(expected, step);
    return objects == schemaOf(expected) ? BookSchema::Ours : BookSchema::Foreign;
}

std::string DamagedBookText(const std::string& path, const std::string& what) {
    return path + " is damaged (" + what + "); left as it is";
}

bool IsDamageCode(int sqliteCode) {
    return sqliteCode == SQLITE_CORRUPT || sqliteCode == SQLITE_NOTADB;
}

}  // namespace ventrix
