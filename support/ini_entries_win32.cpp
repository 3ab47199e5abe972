/*
 * Parses INI text line by line over string_view slices: each trimmed line is taken as a comment, a
 * continuation, a [section] header or a key line, and each key or continuation line adds one
 * TIniEntry under the current section.
 */
#include "support/ini_entries.h"

#include "support/c_file.h"

#include <cstdio>
#include <memory>

namespace scalink {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view Text)
{
    while (!Text.empty() && Blank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && Blank(Text.back())) Text.remove_suffix(1);
    return Text;
}

// Where the first of Chars stands, or an inline comment (';' after a blank) starts, or the end.
size_t FindCharsOrComment(std::string_view Text, std::string_view Chars)
{
    bool afterBlank = false;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Chars.find(Text[i]) != std::string_view::npos) return i;
        // Only a ';' after a blank starts a comment: "a;b" stays whole, while " ;x" cuts at index
        // 1 and trims to nothing.
        if (afterBlank && Text[i] == ';') return i;
        afterBlank = Blank(Text[i]);
    }
    return Text.size();
}

std::string_view WithoutInlineComment(std::string_view Value)
{
    return Trim(Value.substr(0, FindCharsOrComment(Value, "")));
}

}  // namespace

std::vector<TIniEntry> ParseIniText(const std::string& Utf8)
{
    std::vector<TIniEntry> entries;
    std::string section, previousKey;
    std::string_view text(Utf8);
    // A leading UTF-8 byte-order mark is dropped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

        const std::string_view line = Trim(raw);
        const bool indented = !line.empty() && Blank(raw.front());
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        // An indented line after a key adds another entry with that key rather than joining the
        // value.
        if (indented && !previousKey.empty()) {
            entries.push_back({section, previousKey, std::string(WithoutInlineComment(line))});
        } else if (line.front() == '[') {
            // end is an index into line: "[main] ;c" finds ']' at 4 of "main] ;c", so end is 5 and
            // the section is "main"; an unclosed header changes nothing.
            const size_t end = FindCharsOrComment(line.substr(1), "]") + 1;
            if (end < line.size() && line[end] == ']') {
                section = std::string(line.substr(1, end - 1));
                previousKey.clear();
            }
        } else {
            const size_t at = FindCharsOrComment(line, "=:");
            if (at < line.size() && (line[at] == '=' || line[at] == ':')) {
                // The first '=' or ':' splits the line: "a:b=c" gives key "a" and value "b=c".
                previousKey = std::string(Trim(line.substr(0, at)));
                entries.push_back({section, previousKey, std::string(WithoutInlineComment(line.substr(at + 1)))});
            }
        }
    }
    return entries;
}

std::optional<std::vector<TIniEntry>> ReadIniFile(const std::filesystem::path& File)
{
    // Binary mode keeps "\r\n" intact; Trim removes the '\r'.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenCFile(File, "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::string content;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) content.append(buffer, got);
    return ParseIniText(content);
}

}  // namespace scalink
