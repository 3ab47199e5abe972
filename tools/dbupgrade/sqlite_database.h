// A SQLite connection that owns its handle; every failure becomes a TSqliteError with SQLite's text.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace scalink {

class TSqliteStatement;

class TSqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSqliteDatabase {
public:
    // Opens an existing file; never creates one. A read-only connection cannot change the file.
    TSqliteDatabase(const std::filesystem::path& File, bool ReadOnly, int BusyTimeoutMs);
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Runs the statements of Sql, discarding any rows.
    void Exec(const std::string& Sql);
    TSqliteStatement Prepare(const std::string& Sql);
    // The names of the tables (no views, no SQLite's own tables) in the order they were created.
    std::vector<std::string> TableNames();

    sqlite3* Handle() const { return FHandle; }
    // "<SQLite's message> (<what was attempted>)"
    [[noreturn]] void Fail(const std::string& What) const;

private:
    sqlite3* FHandle = nullptr;
};

}  // namespace scalink
