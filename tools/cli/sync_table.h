// The import file of a sync, read and checked before anything is sent: its header, and each data row
// with its key (the PLU or note number) and a fingerprint of its values that the sync state keeps.
#pragma once

#include "plu_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scalink::cli {

struct SyncRow {
    int32_t Key = 0;
    uint64_t Hash = 0;  // of the values by column name: the same row with its columns reordered matches
    size_t Offset = 0;  // the row as it stands in the file's text, without its line end
    size_t Size = 0;
    size_t LineNumber = 0;
};

struct SyncTable {
    std::string Path;        // without "?code page"
    std::string CodePage;    // "?936" or empty, handed on to the task
    std::string Bom;         // the file's UTF-8 byte-order mark, if it has one
    std::string Header;      // the header line as it stands
    std::vector<std::string> Columns;
    std::string ColumnSet;   // the column names in lower case, sorted, joined by tabs
    size_t KeyColumn = 0;
    std::string Text;           // the whole file
    std::vector<SyncRow> Rows;  // in file order

    std::string_view Line(const SyncRow& row) const { return std::string_view(Text).substr(row.Offset, row.Size); }
};

// A row's key as text: a number from 0 (hotkeys count from 0) to 2147483647.
inline std::optional<int32_t> ParseRowKey(const std::string& text)
{
    return text == "0" ? std::optional<int32_t>(0) : ParsePLUNumber(text);
}

// FILE (it may end in "?code page") read whole; nothing, with the reason in error, when it cannot be
// read, is UTF-16, has no header or no keyColumn, names a column twice, has a row with another number
// of values than the header, a key that is no number from firstKey to 2147483647, or a key twice.
std::optional<SyncTable> ReadSyncTable(const std::string& fileName, const std::string& keyColumn, int32_t firstKey,
                                       std::string& error);

// The rows of FILE written as an import file of their own (the header, then the rows): what one
// download task sends.
bool WriteSyncRows(const SyncTable& table, const std::vector<const SyncRow*>& rows, const std::string& path);

}  // namespace scalink::cli
