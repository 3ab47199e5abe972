// Progress of the data types that move a file, in bytes: the tasks report packets (or, for fonts,
// bytes already); a meter turns a report into bytes done and bytes in all.
#pragma once

#include <scalink/scalink.h>

#include <cstdint>
#include <optional>

namespace scalink::cli {

struct FileBytes {
    uint64_t Done;
    uint64_t Total;
};

// Whether the import and export files of a data type are one file kept byte for byte (settings,
// programs, archives), not a table of records.
bool MovesWholeFile(int32_t dataType);

class FileProgressMeter {
public:
    // Packets before the file's bytes (a size packet), packets after them (a closing check), bytes
    // in each packet. FileSize: the file's size when known (a push), else taken from the report.
    FileProgressMeter(uint32_t leading, uint32_t trailing, uint32_t chunkBytes,
                      std::optional<uint64_t> fileSize);

    FileBytes operator()(uint32_t done, uint32_t total) const;

    // The meter of a data type and action that move a file, or none (records). fileSize is the size
    // of the file pushed (not used for fonts, whose file names the font files).
    static std::optional<FileProgressMeter> For(int32_t dataType, TSDKProcType procType,
                                                std::optional<uint64_t> fileSize);

private:
    uint32_t leading_;
    uint32_t trailing_;
    uint32_t chunkBytes_;
    std::optional<uint64_t> fileSize_;
};

}  // namespace scalink::cli
