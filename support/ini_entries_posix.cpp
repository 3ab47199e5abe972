/*
 * Reads INI text through inih, which calls CollectEntry for each name=value pair in file order,
 * gathering entries in the vector passed as user.
 */
#include "support/ini_entries.h"

#include <ini.h>

namespace scalink {

namespace {

int CollectEntry(void* user, const char* section, const char* name, const char* value)
{
    if (name) static_cast<std::vector<TIniEntry>*>(user)->push_back({section, name, value ? value : ""});
    return 1;  // a malformed line must not hide later ones
}

}  // namespace

std::vector<TIniEntry> ParseIniText(const std::string& Utf8)
{
    std::vector<TIniEntry> entries;
    ini_parse_string(Utf8.c_str(), CollectEntry, &entries);
    return entries;
}

std::optional<std::vector<TIniEntry>> ReadIniFile(const std::filesystem::path& File)
{
    std::vector<TIniEntry> entries;
    // Only a negative result, such as a file that cannot be opened, gives nothing; a positive one
    // names a bad line, and the entries still count.
    if (ini_parse(File.c_str(), CollectEntry, &entries) < 0) return std::nullopt;
    return entries;
}

}  // namespace scalink
