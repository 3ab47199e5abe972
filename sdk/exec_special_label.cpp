// Packed label files: written over a label definition file, and turned back into one before a label
// item reads the file.
#include "sdk/exec_special.h"

#include "label/packed_label_file.h"
#include "label/save_label_items.h"
#include "support/stream.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace scalink {

namespace {

namespace fs = std::filesystem;

// Loads the file into a TMemoryStream and moves its bytes out.
TMyBytes ReadWholeFile(const fs::path& FileName)
{
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    return std::move(stream.Bytes());
}

// Writes beside the file and renames it into place, so the old content stays until the new one is
// complete.
bool ReplaceFile(const fs::path& FileName, const TMyBytes& Data)
{
    // The temporary file sits in the same folder as the target, named after it with ".packing"
    // added.
    fs::path temporary = FileName;
    temporary += ".packing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
        out.close();
        // Checking after close also catches errors raised while flushing. A partial temporary file
        // is removed and the original is left untouched.
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, FileName, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

}  // namespace

void TExecSpecial::ChangeFileFormat(const std::u16string& lblFile)
{
    const fs::path path(lblFile);
    std::error_code error;
    // A missing or non-regular path is left alone; the error_code overload keeps the check from
    // throwing.
    if (!fs::is_regular_file(path, error)) return;
    const auto parts = ReadPackedLabelFile(ReadWholeFile(path));
    // Only a valid packed file yields parts, so a plain definition file passes through unchanged.
    // The first part is the definition.
    if (!parts) return;
    // The failure is thrown; SDK_GetDataCache catches it and returns 0.
    if (!ReplaceFile(path, PackedDefinitionAsUtf16(parts->front()))) throw EStreamError("cannot rewrite the label file");
}

bool TExecSpecial::SDK_ExecExportFileName(const std::u16string& FileName)
{
    try {
        const fs::path path(FileName);
        std::error_code error;
        if (FileName.empty() || !fs::is_regular_file(path, error)) return false;
        // The first part is the file's current content. The label format and the background are
        // appended only when made, so the packed file holds one to three parts.
        std::vector<TMyBytes> parts{ReadWholeFile(path)};
        TSDKSttpSaveLabelFormatItem format;
        const bool formatMade = format.InitTotalData(FileName);
        if (formatMade) parts.push_back(format.FTotalData);
        TSDKSttpSaveLabelBackGroundItem background;
        const bool backgroundMade = background.InitTotalData(FileName);
        if (backgroundMade) parts.push_back(background.FTotalData);
        // ReplaceFile runs first, so the file is rewritten even when a form failed; true needs the
        // write and both forms.
        return ReplaceFile(path, WritePackedLabelFile(parts)) && formatMade && backgroundMade;
    } catch (...) {
        return false;
    }
}

}  // namespace scalink
