// The import and export columns of a data type, read from its item's own field table, for
// `scalink columns` and docs/file-formats.md.
//
// How an item shows up there: DescribeItemColumns constructs the registered item with a task that
// has no device and the action ptStream, so its constructor runs InitFields and nothing else; the
// base's DescribeColumns turns FFields into columns. An item whose files hold more than its field
// table (a row number, a fixed header line) or that wants to explain a column overrides
// DescribeColumns, calls the base and adjusts the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink {

struct TSDKItemColumn {
    std::string Name;
    int32_t Offset = -1;      // byte offset in the device record; -1 for a column the record does not hold
    int32_t Size = 0;         // bytes in the record
    std::string ImportCodec;  // empty: import files cannot set it
    std::string ExportCodec;  // empty: export files do not show it
    std::string Notes;

    bool operator==(const TSDKItemColumn&) const = default;
};

struct TSDKItemColumns {
    int32_t DataType = 0;
    int32_t LFCodeCount = 8;  // the PLU-number layout (8 or 6 digits) the table was taken for
    int32_t RecordSize = 0;   // bytes of one device record (end of the last field); 0 without fields
    std::string Notes;        // what a line of the file is, anything the table cannot say
    std::vector<TSDKItemColumn> Columns;

    bool operator==(const TSDKItemColumns&) const = default;
};

// The columns of DataType's item for scales with 8- or 6-digit PLU numbers; none when the data type
// has no item or its item cannot be built without a device.
std::optional<TSDKItemColumns> DescribeItemColumns(int32_t DataType, int32_t LFCodeCount = 8);

// The data types with a built-in item, in ascending order.
std::vector<int32_t> DescribedDataTypes();

}  // namespace scalink
