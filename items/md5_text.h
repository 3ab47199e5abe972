// MD5 digests as the scales take them: 32 lower-case hexadecimal ASCII characters.
#pragma once

#include "support/my_types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace scalink {

class TStream;

inline constexpr size_t kMd5TextLength = 32;

std::string Md5Text(const uint8_t* Data, size_t Size);
std::string Md5Text(const TMyBytes& Data);
// The digest of the whole stream, read from its start in blocks (no copy of the content); the
// position is left at the end.
std::string Md5Text(TStream& Stream);
// The digest of a file's content; EStreamError when it cannot be read.
std::string Md5TextOfFile(const std::filesystem::path& FileName);

}  // namespace scalink
