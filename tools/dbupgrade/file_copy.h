// Copying a file without ever overwriting one.
#pragma once

#include <filesystem>

namespace scalink {

// Copies Source to Target when Target does not exist yet. False when Source cannot be read, Target
// exists or the copy fails part way (a partial Target is removed again).
bool CopyFileNoOverwrite(const std::filesystem::path& Source, const std::filesystem::path& Target);

}  // namespace scalink
