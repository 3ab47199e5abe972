/*
 * Builds text and byte fixtures for PLU import tests. TabFile and AppendLine assemble
 * tab-separated files line by line, NumberedPLUFile writes a one-column file of consecutive
 * numbers, and Hex turns hexadecimal text into bytes.
 */
#include "support/plu_files.h"

#include <cctype>
#include <stdexcept>

namespace scalink::test {
namespace {

void AppendLine(std::string& out, const TTextRow& values)
{
    // Tabs go only between values, so an empty row gives just CR LF and a one-value row has no
    // tab.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += '\t';
        out += values[i];
    }
    out += "\r\n";
}

}  // namespace

std::string TabFile(const TTextRow& header, const std::vector<TTextRow>& rows, bool withBom)
{
    std::string out = withBom ? "\xEF\xBB\xBF" : "";
    AppendLine(out, header);
    for (const TTextRow& row : rows) AppendLine(out, row);
    return out;
}

std::string NumberedPLUFile(int32_t first, int32_t n)
{
    std::string out = "LFCode\r\n";
    out.reserve(static_cast<size_t>(n) * 8 + 8);
    for (int32_t i = 0; i < n; ++i) {
        out += std::to_string(first + i);
        out += "\r\n";
    }
    return out;
}

std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    // -1 means no digit is waiting; otherwise it holds the high nibble of the byte being read.
    int pending = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not hexadecimal");
        const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (pending < 0) {
            pending = nibble;
        } else {
            // For example, "4 0" stores 4 as pending and then gives the byte 0x40, so whitespace
            // inside a byte is accepted too.
            bytes.push_back(static_cast<uint8_t>(pending << 4 | nibble));
            pending = -1;
        }
    }
    if (pending >= 0) throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

}  // namespace scalink::test
