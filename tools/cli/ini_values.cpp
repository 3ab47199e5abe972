/*
 * Reads an INI file into a flat list of (section, key, value) entries kept in file order and
 * answers lookups by scanning it. Int stops at the first entry whose section and key match,
 * ignoring case, so a repeated key keeps its first value even when that value is no number.
 */
#include "ini_values.h"

#include "text_trim.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace scalink::cli {

IniValues IniValues::Read(const std::filesystem::path& file)
{
    IniValues values;
    std::ifstream in(file);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Without ']' the section is the rest of the line, since npos - 1 reaches the end;
            // keys before any header get an empty section.
            section = Trim(line.substr(1, line.find(']') - 1));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        const size_t comment = value.find(" ;");  // an inline comment after a blank
        if (comment != std::string::npos) value.resize(comment);
        values.FEntries.push_back({section, Trim(line.substr(0, equals)), Trim(value)});
    }
    return values;
}

std::optional<int32_t> IniValues::Int(const std::string& section, const std::string& key) const
{
    for (const Entry& entry : FEntries) {
        if (strcasecmp(entry.Section.c_str(), section.c_str()) != 0 || strcasecmp(entry.Key.c_str(), key.c_str()) != 0)
            continue;
        const std::string& text = entry.Value;
        if (text.empty() || !(text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // Values like "0x10", "12abc" or 3000000000 give nothing.
        if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    return std::nullopt;
}

}  // namespace scalink::cli
