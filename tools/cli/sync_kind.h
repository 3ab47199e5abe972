// The data types scalink sync takes, and what differs between them: what a row is called, and
// whether the scale can delete one row (PLUs, by number) or only all of them (notes).
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>

namespace scalink::cli {

struct SyncKind {
    int32_t DataType = SDK_DT_PLU;
    const char* Noun = "PLU";      // "missing PLU 12"
    const char* Plural = "PLUs";   // "deleted 3 PLUs"
    bool DeletesOne = true;        // removed rows are deleted one by one; else the scale gets every row
};

// Every row is keyed by its LFCode column.
inline constexpr const char* kSyncKeyColumn = "LFCode";

inline std::optional<SyncKind> SyncKindOf(int32_t dataType)
{
    switch (dataType) {
    case SDK_DT_PLU: return SyncKind{};
    case SDK_DT_NOTE1:
    case SDK_DT_NOTE2:
    case SDK_DT_NOTE3:
    case SDK_DT_NOTE4: return SyncKind{dataType, "note", "notes", false};
    default: return std::nullopt;
    }
}

}  // namespace scalink::cli
