// PLU import files for tests: tab-separated lines with CR LF ends, UTF-8 unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scalink::test {

using TTextRow = std::vector<std::string>;

// The header and rows joined by tabs, each line ending in CR LF; a UTF-8 byte-order mark in front
// when withBom.
std::string TabFile(const TTextRow& header, const std::vector<TTextRow>& rows, bool withBom = false);

// n rows of the one column LFCode numbered from first.
std::string NumberedPLUFile(int32_t first, int32_t n);

// The bytes of a hexadecimal text such as "00 0F 42 40".
std::vector<uint8_t> Hex(const std::string& text);

}  // namespace scalink::test
