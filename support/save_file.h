// Whole-file output of the caches: the file appears complete or not at all.
#pragma once

#include "support/my_types.h"

#include <filesystem>

namespace scalink {

// Writes Data as FileName. Every missing folder of its path is created first. The bytes go to a new
// file beside it that is then renamed over FileName, so an existing file is replaced whole and a
// reader (a web server handing the file out, say) never sees half of one. False when a folder or the
// file cannot be made; the new file is then removed again.
bool SaveFileReplacing(const std::filesystem::path& FileName, const TMyBytes& Data);

}  // namespace scalink
