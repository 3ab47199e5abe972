/*
 * Wraps one prepared statement that it finalizes on destruction. Step moves through rows, the
 * Column readers read the current row, and the Bind calls set positional parameters. Reset returns
 * the statement to its start so that it can be bound and run again. Errors are reported through
 * the owning TSqliteDatabase's Fail, so the message carries SQLite's latest text together with
 * this statement's SQL.
 */
#include "tools/dbupgrade/sqlite_statement.h"

#include <sqlite3.h>

#include "tools/dbupgrade/sqlite_database.h"
#include "tools/dbupgrade/text_case.h"

namespace scalink {

// Database is held by reference and must outlive the statement.
TSqliteStatement::TSqliteStatement(const TSqliteDatabase& Database, sqlite3_stmt* Statement, std::string Sql)
    : FDatabase(Database), FStatement(Statement), FSql(std::move(Sql))
{
}

TSqliteStatement::TSqliteStatement(TSqliteStatement&& Other) noexcept
    : FDatabase(Other.FDatabase), FStatement(Other.FStatement), FSql(std::move(Other.FSql))
{
    // Nulling the source leaves its destructor finalizing a null pointer, which SQLite accepts as
    // a no-op, so the statement is finalized only once.
    Other.FStatement = nullptr;
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStatement);
}

void TSqliteStatement::Check(int Result, const char* What)
{
    // Any result other than SQLITE_OK throws, with What naming the attempted binding.
    if (Result != SQLITE_OK) FDatabase.Fail(std::string(What) + " " + FSql);
}

bool TSqliteStatement::Step()
{
    const int result = sqlite3_step(FStatement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Fail never returns, so every path of Step either yields a bool or throws.
    FDatabase.Fail(FSql);
}

void TSqliteStatement::Run()
{
    // A statement that returns rows is stepped past all of them, and its values are discarded.
    while (Step()) {
    }
}

void TSqliteStatement::Reset()
{
    // Resetting alone keeps the old bound values, and clearing them sets every parameter back to
    // NULL before the next row is bound.
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
}

int TSqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(FStatement);
}

std::string TSqliteStatement::ColumnName(int Index) const
{
    const char* name = sqlite3_column_name(FStatement, Index);
    return name ? name : "";
}

std::string TSqliteStatement::ColumnDeclType(int Index) const
{
    const char* type = sqlite3_column_decltype(FStatement, Index);
    return type ? type : "";
}

// A linear scan that returns the first name matching with ASCII case ignored, so "NAME" finds a
// column called name.
int TSqliteStatement::ColumnIndex(std::string_view Name) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (SameTextAscii(ColumnName(i), Name)) return i;
    }
    throw TSqliteError("no column " + std::string(Name) + " (" + FSql + ")");
}

bool TSqliteStatement::ColumnIsNull(int Index) const
{
    return sqlite3_column_type(FStatement, Index) == SQLITE_NULL;
}

std::string TSqliteStatement::ColumnText(int Index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, Index));
    // The length comes from sqlite3_column_bytes, called after the text is fetched, so embedded
    // zero bytes are kept. A NULL value gives a null pointer and so empty text.
    return text ? std::string(text, size_t(sqlite3_column_bytes(FStatement, Index))) : std::string();
}

std::vector<uint8_t> TSqliteStatement::ColumnBlob(int Index) const
{
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(FStatement, Index));
    // A NULL value and a zero-length blob both give a null pointer here, so both read as an empty
    // vector.
    return data ? std::vector<uint8_t>(data, data + sqlite3_column_bytes(FStatement, Index))
                : std::vector<uint8_t>();
}

void TSqliteStatement::BindText(int Index, std::string_view Value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so Value may go out of scope before the
    // statement runs.
    Check(sqlite3_bind_text64(FStatement, Index, Value.data(), Value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "binding text in");
}

void TSqliteStatement::BindBlob(int Index, const std::vector<uint8_t>& Value)
{
    // An empty blob stays an empty blob rather than becoming NULL.
    const int result =
        Value.empty() ? sqlite3_bind_zeroblob(FStatement, Index, 0)
                      : sqlite3_bind_blob64(FStatement, Index, Value.data(), Value.size(), SQLITE_TRANSIENT);
    Check(result, "binding a blob in");
}

void TSqliteStatement::BindNull(int Index)
{
    Check(sqlite3_bind_null(FStatement, Index), "binding NULL in");
}

}  // namespace scalink
