// INI files: [section] lines, name=value (or name: value) lines, ';' and '#' comment lines, an
// inline comment after " ;", blanks around names and values trimmed, a line that starts with a
// blank continuing the value above. inih reads them on Linux; the Windows build has its own reader
// of the same rules (no INI library is packaged for mingw-w64).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scalink {

struct TIniEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The entries of UTF-8 INI text in file order; malformed lines are skipped.
std::vector<TIniEntry> ParseIniText(const std::string& Utf8);
// The entries of an INI file; nothing when the file cannot be read.
std::optional<std::vector<TIniEntry>> ReadIniFile(const std::filesystem::path& File);

// Section and key names compare without regard to the case of ASCII letters.
bool SameIniName(std::string_view A, std::string_view B);

}  // namespace scalink
