// What a scale holds compared with the sync's import file, row by row and field by field.
#pragma once

#include "sync_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

struct FieldDifference {
    std::string Column;
    std::string FileValue;
    std::string ScaleValue;
};

struct RowDifference {
    int32_t Key = 0;
    std::vector<FieldDifference> Fields;
};

struct VerifyReport {
    std::vector<const SyncRow*> Same;     // rows the scale holds as the file gives them
    std::vector<int32_t> Missing;         // in the file, not on the scale
    std::vector<int32_t> Extra;           // on the scale, not in the file
    std::vector<RowDifference> Changed;   // on both, with other values
    size_t Pulled = 0;                    // rows the export holds
    bool InStep() const { return Missing.empty() && Extra.empty() && Changed.empty(); }
};

// True when the scale's exported value stands for the file's value: the same text without blanks
// and control characters at either end, the same decimal number (12.50 and 12.5, 007 and 7), the
// same date and minute (2024-05-01 10:00 and 2024-05-01 10:00:01), or an empty value against a
// zero (a number or the zero date 1899-12-30 00:00, which the scale holds for an empty value).
bool SameValue(const std::string& fileValue, const std::string& scaleValue);

// Compares the table with an export file (UTF-8, with or without byte-order mark) of the same data
// type; only the file's columns that the export has are compared. Nothing, with error, when the
// export cannot be read or has no key column. With blankIsEmpty (a fixed table whose every slot is
// exported) an export row whose values are all empty or zero counts as a slot the scale does not use.
std::optional<VerifyReport> CompareWithExport(const SyncTable& table, const std::string& exportPath,
                                              const std::string& keyColumn, bool blankIsEmpty, std::string& error);

}  // namespace scalink::cli
