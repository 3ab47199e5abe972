/*
 * Wraps one SQLite connection. Opening, running statements and listing tables all turn a non-OK
 * result into a TSqliteError carrying SQLite's message and what was attempted. Prepare hands out
 * TSqliteStatement objects that keep a reference to this connection, so the connection must
 * outlive them.
 */
#include "tools/dbupgrade/sqlite_database.h"

#include <sqlite3.h>

#include "tools/dbupgrade/sqlite_statement.h"

namespace scalink {

TSqliteDatabase::TSqliteDatabase(const std::filesystem::path& File, bool ReadOnly, int BusyTimeoutMs)
{
    const int flags = ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // The flags have no SQLITE_OPEN_CREATE, so a missing file makes the open fail instead of
    // creating an empty database.
    const int result = sqlite3_open_v2(File.c_str(), &FHandle, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite can allocate a handle even when opening fails; its message is more specific than
        // the bare result code, and the handle still has to be closed.
        const std::string message = FHandle ? sqlite3_errmsg(FHandle) : sqlite3_errstr(result);
        sqlite3_close(FHandle);
        FHandle = nullptr;
        throw TSqliteError(message + " (opening " + File.string() + ")");
    }
    // A locked database is retried for up to BusyTimeoutMs before a statement reports busy.
    sqlite3_busy_timeout(FHandle, BusyTimeoutMs);
}

TSqliteDatabase::~TSqliteDatabase()
{
    sqlite3_close_v2(FHandle);
}

void TSqliteDatabase::Fail(const std::string& What) const
{
    throw TSqliteError(std::string(sqlite3_errmsg(FHandle)) + " (" + What + ")");
}

void TSqliteDatabase::Exec(const std::string& Sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FHandle, Sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
    // The text sqlite3_exec allocated is preferred and must be released with sqlite3_free before
    // throwing.
    const std::string message = error ? error : sqlite3_errmsg(FHandle);
    sqlite3_free(error);
    throw TSqliteError(message + " (" + Sql + ")");
}

TSqliteStatement TSqliteDatabase::Prepare(const std::string& Sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(FHandle, Sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail(Sql);
    // SQL holding only whitespace or comments prepares without error yet yields no statement,
    // which would leave nothing to step.
    if (!statement) throw TSqliteError("no statement (" + Sql + ")");
    return TSqliteStatement(*this, statement, Sql);
}

std::vector<std::string> TSqliteDatabase::TableNames()
{
    // The escape makes the underscore literal, so only names starting with "sqlite_" are skipped;
    // the rowid order of sqlite_master follows creation.
    TSqliteStatement query = Prepare(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\' "
        "order by rowid;");
    std::vector<std::string> names;
    while (query.Step()) names.push_back(query.ColumnText(0));
    return names;
}

}  // namespace scalink
