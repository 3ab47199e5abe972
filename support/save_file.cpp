/*
 * Writes the bytes to a newly named file beside the target, then renames that file over the
 * target. On any failure it removes that file and returns false.
 */
#include "support/save_file.h"

#include "support/guid_text.h"

#include <fstream>
#include <system_error>

namespace scalink {

bool SaveFileReplacing(const std::filesystem::path& FileName, const TMyBytes& Data)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (FileName.empty() || !FileName.has_filename()) return false;
    if (FileName.has_parent_path()) {
        fs::create_directories(FileName.parent_path(), error);
        if (error) return false;
    }
    fs::path partial = FileName;
    partial += ".";
    // The new identifier keeps writers of the same file from sharing one partial file.
    partial += NewGuidText();
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
            out.close();
        }
        // Checked after close, so a failed open, a failed write and a failed final flush all
        // count.
        if (!out) {
            fs::remove(partial, error);
            return false;
        }
    }
    fs::rename(partial, FileName, error);
    if (!error) return true;
    fs::remove(partial, error);
    return false;
}

}  // namespace scalink
