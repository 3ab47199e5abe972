// A prepared SQLite statement: step through rows, read columns, bind parameters by position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace scalink {

class TSqliteDatabase;

class TSqliteStatement {
public:
    TSqliteStatement(const TSqliteDatabase& Database, sqlite3_stmt* Statement, std::string Sql);
    ~TSqliteStatement();
    TSqliteStatement(TSqliteStatement&& Other) noexcept;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(TSqliteStatement&&) = delete;

    // True while there is a row; false at the end. Throws TSqliteError.
    bool Step();
    // Runs the statement to its end.
    void Run();
    // Clears the bindings' effect so the statement can run again with new values.
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int Index) const;
    // The column's declared type in its table, empty for an expression.
    std::string ColumnDeclType(int Index) const;
    // Index of a column by name without regard to ASCII letter case; throws when there is none.
    int ColumnIndex(std::string_view Name) const;
    bool ColumnIsNull(int Index) const;
    // The value as text; NULL reads as empty text.
    std::string ColumnText(int Index) const;
    std::vector<uint8_t> ColumnBlob(int Index) const;

    // Parameters count from 1.
    void BindText(int Index, std::string_view Value);
    void BindBlob(int Index, const std::vector<uint8_t>& Value);
    void BindNull(int Index);

private:
    void Check(int Result, const char* What);

    const TSqliteDatabase& FDatabase;
    sqlite3_stmt* FStatement;
    std::string FSql;
};

}  // namespace scalink
