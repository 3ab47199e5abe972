// `scalesim --dump DIR`: files that show a person what each emulated scale holds. One writer per data
// kind turns that kind's records into files of its own folder, DIR/<scale address>/<folder>/; kinds
// without a writer are written as hexadecimal records (see sim_dumper.h for when dumps are written).
// Negative kinds are the handlers' working state and are not dumped.
//
// Registering a writer: at namespace scope in the file that holds the kind's scale side,
//
//     void DumpLabelFiles(TSimScale& scale, const TSimRecordStore::TRecords& records,
//                         const std::filesystem::path& folder)
//     {
//         for (const auto& [labelNo, payload] : records)
//             WriteDumpFile(folder / ("label-" + std::to_string(labelNo) + ".txt"), Definition(payload));
//     }
//     SCALESIM_DUMP_WRITER(8194, "label-files", DumpLabelFiles);
//
// The writer is called only when its kind holds records, with an empty folder that it may fill;
// the folder then replaces the previous dump as a whole. It may read other kinds through
// scale.Store(). Whatever it throws is logged and skips only its own folder.
#pragma once

#include "support/my_types.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/record_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace scalink::sim {

class TSimScale;

using TSimDumpWriter = std::function<void(TSimScale& scale, const TSimRecordStore::TRecords& records,
                                          const std::filesystem::path& folder)>;

struct TSimDumpEntry {
    std::string Folder;
    TSimDumpWriter Writer;
};

class TSimDumpWriters {
public:
    // The table shared by every scale, filled by SCALESIM_DUMP_WRITER at start-up.
    static TSimDumpWriters& Global();

    void Register(int32_t kind, std::string folder, TSimDumpWriter writer);
    void Remove(int32_t kind);
    // A copy of the entry of kind; an empty Writer when the kind has none.
    TSimDumpEntry Find(int32_t kind) const;
    std::map<int32_t, TSimDumpEntry> Entries() const;

private:
    mutable std::mutex lock_;
    std::map<int32_t, TSimDumpEntry> entries_;
};

struct TSimDumpWriterRegistrar {
    TSimDumpWriterRegistrar(int32_t kind, std::string folder, TSimDumpWriter writer)
    {
        TSimDumpWriters::Global().Register(kind, std::move(folder), std::move(writer));
    }
};

// Writes bytes or text as path, through a temporary file renamed into place, so a reader never sees
// half a file. Throws std::runtime_error when the file cannot be written.
void WriteDumpFile(const std::filesystem::path& path, const TMyBytes& bytes);
void WriteDumpFile(const std::filesystem::path& path, std::string_view text);

// Lower-case hexadecimal digits of bytes, no separators.
std::string HexText(const TMyBytes& bytes);

}  // namespace scalink::sim

#define SCALESIM_DUMP_WRITER(kind, folder, writer)                                                          \
    static const ::scalink::sim::TSimDumpWriterRegistrar SCALESIM_CONCAT(scalesim_dump_writer_, __LINE__)( \
        kind, folder, writer)
