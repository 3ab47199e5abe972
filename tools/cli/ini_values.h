// The few configuration values the tool reports read from an INI file as the library reads them: the
// first value of a key counts, section and key names ignore letter case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

class IniValues {
public:
    // A missing or unreadable file has no values.
    static IniValues Read(const std::filesystem::path& file);
    // The whole value as a decimal 32-bit integer, else nothing.
    std::optional<int32_t> Int(const std::string& section, const std::string& key) const;

private:
    struct Entry {
        std::string Section, Key, Value;
    };
    std::vector<Entry> FEntries;
};

}  // namespace scalink::cli
