/*
 * Splits a text file into lines. A leading byte-order mark chooses UTF-8 or UTF-16 and is skipped;
 * without one, the bytes go to DecodeText as the system code page. The decoded text is then cut at
 * CR, LF or CR LF. LoadTextFileLines reads the file into memory first, and LineInteger reads one
 * such line as a number.
 */
#include "items/text_file_lines.h"

#include "items/code_page.h"
#include "items/sys_data.h"
#include "support/stream.h"

namespace scalink {

TMyStrings TextFileLines(const TMyBytes& Bytes)
{
    const uint8_t* data = Bytes.data();
    size_t size = Bytes.size();
    int32_t codePage = kCodePageSystem;
    // The three-byte UTF-8 mark is tested before the two-byte UTF-16 marks.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        codePage = kCodePageUTF8;
        data += 3;
        size -= 3;
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        codePage = kCodePageUTF16LE;
        data += 2;
        size -= 2;
    } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        codePage = kCodePageUTF16BE;
        data += 2;
        size -= 2;
    }
    const std::u16string text = DecodeText(data, size, codePage);
    TMyStrings lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.emplace_back(text, start, i - start);
        // CR LF counts as one break. For example, "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Only a non-empty tail becomes a line, so a final break adds none and empty text gives no
    // lines.
    if (start < text.size()) lines.emplace_back(text, start, std::u16string::npos);
    return lines;
}

int32_t LineInteger(std::u16string_view Line)
{
    while (!Line.empty() && Line.front() <= u' ') Line.remove_prefix(1);
    while (!Line.empty() && Line.back() <= u' ') Line.remove_suffix(1);
    int32_t number = 0;
    return TryParseInt32(Line, number) ? number : 0;
}

std::optional<TMyStrings> LoadTextFileLines(const std::filesystem::path& FileName)
{
    std::error_code error;
    // The error_code overload does not throw; a missing path or a directory returns none.
    if (!std::filesystem::is_regular_file(FileName, error)) return std::nullopt;
    TMemoryStream stream;
    try {
        stream.LoadFromFile(FileName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return TextFileLines(stream.Bytes());
}

}  // namespace scalink
