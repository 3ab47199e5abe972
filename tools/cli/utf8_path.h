// The tool keeps every text, file names among them, in UTF-8 (on Windows its arguments arrive as
// UTF-16 and are converted once, at entry). These turn such a name into a path and back without the
// system's narrow code page, which on Windows cannot hold most names.
#pragma once

#include <filesystem>
#include <string>

namespace scalink::cli {

inline std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace scalink::cli
