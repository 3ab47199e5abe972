// Temporary files of the tool: created new (never an existing file) in the system's folder for them.
#pragma once

#include <filesystem>
#include <string>

namespace scalink::cli {

// Creates an empty file named stem + a unique part + suffix in the temporary folder and returns its
// path; empty when none could be created.
std::filesystem::path CreateUniqueTempFile(const std::string& stem, const std::string& suffix);

// A number that tells this process from others running at the same time.
unsigned long CurrentProcessId();

}  // namespace scalink::cli
