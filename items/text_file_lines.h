// A whole text file as its lines, read the way a string list loads a file: the byte-order mark
// picks UTF-8 or UTF-16, otherwise the locale's character set; CR LF, LF and CR end lines; a break
// at the very end opens no further line.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace scalink {

// None when the file does not exist or cannot be read.
std::optional<TMyStrings> LoadTextFileLines(const std::filesystem::path& FileName);

// The lines of text already in memory, by the same rules.
TMyStrings TextFileLines(const TMyBytes& Bytes);

// A line that holds one number: the whole line, blanks and control characters around it dropped, as
// a 32-bit decimal integer with an optional sign; 0 for anything else.
int32_t LineInteger(std::u16string_view Line);

}  // namespace scalink
