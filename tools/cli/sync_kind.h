// The data types scalink sync takes, one line each: what a row is called, which column keys it in an
// import file and in the scale's export, and how the scale lets rows go.
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>

namespace scalink::cli {

// How rows that left the file leave the scale.
enum class SyncRemoval {
    OneByOne,    // deleted one by one (PLUs, by number)
    AllAtOnce,   // only all rows at once: a removed row means delete-all, then every row of the file
    WholeTable,  // a download replaces the scale's whole fixed table: any change sends the whole file
};

struct SyncKind {
    int32_t DataType = SDK_DT_PLU;
    const char* Noun = "PLU";               // "missing PLU 12"
    const char* Plural = "PLUs";            // "deleted 3 PLUs"
    const char* KeyColumn = "LFCode";       // in the import file
    const char* ExportKeyColumn = "LFCode"; // in the scale's export
    int32_t FirstKey = 1;                   // the smallest key a row may have
    SyncRemoval Removal = SyncRemoval::OneByOne;
};

// Types left out: trays and currencies are confirmed a packet of rows at a time, not row by row;
// units and operators do not come back under the keys they were sent with; advance barcodes are
// numbered by their place in the file; point PLUs cannot be read back.
inline constexpr SyncKind kSyncKinds[] = {
    {SDK_DT_PLU, "PLU", "PLUs", "LFCode", "LFCode", 1, SyncRemoval::OneByOne},
    {SDK_DT_NOTE1, "note", "notes", "LFCode", "LFCode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_NOTE2, "note", "notes", "LFCode", "LFCode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_NOTE3, "note", "notes", "LFCode", "LFCode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_NOTE4, "note", "notes", "LFCode", "LFCode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_NUTRITION, "nutrition row", "nutrition rows", "lfcode", "lfcode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_SUPPLIER, "supplier", "suppliers", "id", "id", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_PLU_EXTRA, "PLU discount row", "PLU discount rows", "LFCode", "LFCode", 1, SyncRemoval::AllAtOnce},
    {SDK_DT_HOTKEY, "hotkey", "hotkeys", "ButtonIndex", "Index", 0, SyncRemoval::WholeTable},
    {SDK_DT_DEPARTMENT, "department", "departments", "ID", "ID", 1, SyncRemoval::WholeTable},
    {SDK_DT_CUSTOM_BARCODE, "custom barcode", "custom barcodes", "ID", "ID", 1, SyncRemoval::WholeTable},
};

inline std::optional<SyncKind> SyncKindOf(int32_t dataType)
{
    for (const SyncKind& kind : kSyncKinds)
        if (kind.DataType == dataType) return kind;
    return std::nullopt;
}

}  // namespace scalink::cli
