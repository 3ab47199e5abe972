// Names of the field codecs, for documenting import and export columns (`scalink columns`,
// docs/file-formats.md). The file that defines a codec registers its name beside it with a
// TSDKCodecNameRegistrar, so a new codec is named where it is written.
#pragma once

#include "items/sys_data.h"

#include <string>

namespace scalink {

struct TSDKCodecName {
    std::string Name;   // short, e.g. "BCD"
    std::string Notes;  // one sentence on what the file text and the record bytes look like
};

// The registered name of a codec; Name "custom" and no notes for a function nobody named, Name
// empty for a null function.
TSDKCodecName CodecNameOf(TSDKImportFun Fun);
TSDKCodecName CodecNameOf(TSDKExportFun Fun);

// The notes registered with a codec name; empty for a name nobody registered.
std::string CodecNotes(const std::string& Name);

// Registers the import and/or export function of one codec under a name (either may be null).
struct TSDKCodecNameRegistrar {
    TSDKCodecNameRegistrar(TSDKImportFun ImportFun, TSDKExportFun ExportFun, const char* Name,
                           const char* Notes);
};

}  // namespace scalink
