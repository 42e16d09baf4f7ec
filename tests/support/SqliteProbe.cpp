#include "tests/support/SqliteProbe.h"

#include <charconv>
#include <stdexcept>

namespace ventrix {

SqliteProbe::SqliteProbe(const std::string& path, bool create) : db_(path, create) {}

void SqliteProbe::Execute(const std::string& sql) { db_.Execute(sql.c_str()); }

std::vector<SqliteRow> SqliteProbe::Rows(const std::string& query) {
    SqliteStatement statement(db_, query.c_str());
    std::vector<SqliteRow> rows;
    while (statement.Step()) {
        SqliteRow& row = rows.emplace_back();
        for (int column = 0; column < statement.ColumnCount(); ++column) {
            if (statement.IsNull(column)) {
                row.emplace_back();
            } else {
                row.emplace_back(statement.Blob(column));
            }
        }
    }
    return rows;
}

SqliteValue SqliteProbe::Value(const std::string& query) {
    const std::vector<SqliteRow> rows = Rows(query);
    if (rows.size() != 1 || rows[0].size() != 1) {
        throw std::runtime_error(query + ": " + std::to_string(rows.size()) +
                                 " rows, not one row of one value");
    }
    return rows[0][0];
}

std::int64_t SqliteProbe::Integer(const std::string& query) {
    const SqliteValue value = Value(query);
    if (!value) throw std::runtime_error(query + ": NULL, not a number");
    std::int64_t number = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, number);
    if (error != std::errc() || stop != end || value->empty()) {
        throw std::runtime_error(query + ": \"" + *value + "\", not a whole number");
    }
    return number;
}

std::string RowText(const SqliteRow& row) {
    std::string text;
    for (const SqliteValue& value : row) text += (value ? *value : "NULL") + "|";
    return text;
}

}  // namespace ventrix
