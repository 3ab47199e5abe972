/*
 * Creates and reads SQLite files through the C API for the tests. Errors are thrown as
 * std::runtime_error carrying SQLite's message, so a test stops at the failing script or query.
 * Rows returns each column as text, and Column keeps only the first column of each row.
 */
#include "sqlite_files.h"

#include <sqlite3.h>

#include <stdexcept>

namespace scalink::test {

namespace {

// Holds one connection for a single helper call. The destructor closes it when the helper returns
// or throws after opening.
struct Connection {
    explicit Connection(const std::filesystem::path& File)
    {
        if (sqlite3_open(File.c_str(), &db) != SQLITE_OK) Fail("open " + File.string());
    }
    ~Connection() { sqlite3_close_v2(db); }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
    }
    sqlite3* db = nullptr;
};

}  // namespace

void MakeDatabase(const std::filesystem::path& File, const std::string& Script)
{
    // Folders are created first because sqlite3_open creates the file but not its directories.
    std::filesystem::create_directories(File.parent_path());
    Connection connection(File);
    if (sqlite3_exec(connection.db, Script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        connection.Fail(Script);
    }
}

std::vector<std::vector<std::string>> Rows(const std::filesystem::path& File, const std::string& Query)
{
    Connection connection(File);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, Query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        connection.Fail(Query);
    }
    std::vector<std::vector<std::string>> rows;
    // The loop stops at the first result other than SQLITE_ROW, so only the rows read up to that
    // point are returned.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            // The length from sqlite3_column_bytes keeps embedded zero bytes. A NULL column gives
            // a null pointer and becomes "<NULL>".
            row.push_back(text ? std::string(text, size_t(sqlite3_column_bytes(statement, i))) : "<NULL>");
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

std::vector<std::string> Column(const std::filesystem::path& File, const std::string& Query)
{
    std::vector<std::string> values;
    // at(0) throws if a row has no columns.
    for (const auto& row : Rows(File, Query)) values.push_back(row.at(0));
    return values;
}

}  // namespace scalink::test
