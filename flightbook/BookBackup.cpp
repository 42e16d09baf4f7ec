#include "flightbook/BookBackup.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "flightbook/BookSchema.h"
#include "flightbook/FlightBook.h"
#include "flightbook/Sqlite.h"
#include "flightlog/PathText.h"

namespace ventrix {

namespace {

// Beside file, so that the rename stays on its file system; a name of its own
// for each copy being made, so that two at once do not meet.
std::string partialName(const std::string& file) {
    const std::filesystem::path path = PathFromUtf8(file);
    const std::string tag = std::to_string(std::random_device()());
    return Utf8OfPath(path.parent_path() /
                      PathFromUtf8("." + Utf8OfPath(path.filename()) + "." + tag + ".partial"));
}

void removeQuietly(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(PathFromUtf8(path), error);
}

// A copy written whole, then given its name.
void copyWhole(SqliteDatabase& source, const std::string& file) {
    const std::string partial = partialName(file);
    removeQuietly(partial);
    try {
        {
            SqliteDatabase target(partial, true);
            source.CopyTo(target);
        }
        std::error_code error;
        std::filesystem::rename(PathFromUtf8(partial), PathFromUtf8(file), error);
        if (error) throw FlightBookError("cannot name the copy " + file + ": " + error.message());
    } catch (...) {
        removeQuietly(partial);
        throw;
    }
}

int flightCount(SqliteDatabase& db) {
    SqliteStatement count(db, "SELECT COUNT(*) FROM flight");
    count.Step();
    return static_cast<int>(count.Integer(0));
}

// Why file is no book this release can take back; empty when it is one.
std::string unsoundBecause(SqliteDatabase& db) {
    try {
        SqliteStatement check(db, "PRAGMA integrity_check");
        const std::string verdict = check.Step() ? check.Blob(0) : "no answer";
        if (verdict != "ok") {
            std::string line = verdict;
            for (char& c : line) c = c == '\n' ? ' ' : c;
            return "damaged: " + line;
        }
        SqliteStatement version(db, "PRAGMA user_version");
        version.Step();
        const std::int64_t v = version.Integer(0);
        if (v < 1) return "no flight book";
        if (v > BookSchemaVersion())
            return "made by a newer Ventrix (book version " + std::to_string(v) + ")";
        SqliteStatement table(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'flight'");
        table.Step();
        if (table.Integer(0) != 1) return "no flight book";
    } catch (const FlightBookError& error) {
        return error.what();
    }
    return {};
}

}  // namespace

BackupResult BackupFlightBook(const std::string& bookPath, const std::string& file) {
    FlightBook opened(bookPath);  // made or brought up to date first, as every command does
    SqliteDatabase source(bookPath, false);
    copyWhole(source, file);
    SqliteDatabase copy(file, false);
    return {file, flightCount(copy)};
}

RestoreResult RestoreFlightBook(const std::string& bookPath, const std::string& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(PathFromUtf8(file), error)) {
        throw FlightBookError(file + " is not a file; the book was left as it is");
    }
    int flights = 0;
    {
        SqliteDatabase restored(file, false);
        const std::string why = unsoundBecause(restored);
        if (!why.empty()) {
            throw FlightBookError(file + " is not a sound flight book (" + why +
                                  "); the book was left as it is");
        }
        flights = flightCount(restored);
    }
    FlightBook current(bookPath);
    SqliteDatabase book(bookPath, false);
    const std::string kept = bookPath + "~";
    copyWhole(book, kept);
    SqliteDatabase restored(file, false);
    restored.CopyTo(book);
    FlightBook upToDate(bookPath);  // a copy of an older release is brought up to date
    return {kept, flights};
}

}  // namespace ventrix
