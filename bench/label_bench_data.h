// A realistic 80 x 60 mm label for the label benchmarks: 50 background rows (texts, lines,
// rectangles, ellipses, pictures) and a few device elements, as a UTF-8 label definition file.
#pragma once

#include "support/my_types.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace scalink::bench {

// Builds a zlib-compressed picture as uppercase hex: the width and height as 4 little-endian bytes
// each, then width*height/8 pattern bytes, so 96 x 64 gives 8 + 768 = 776 raw bytes before
// compression.
inline std::string LabelImageHex(int width, int height)
{
    std::string raw;
    for (int v : {width, height})
        for (int i = 0; i < 4; ++i) raw += static_cast<char>((v >> (8 * i)) & 0xFF);
    for (int i = 0; i < width * height / 8; ++i) raw += static_cast<char>((i * 37) & 0xFF);
    // compressBound gives the worst-case size so compress2 always has room; the string is then cut
    // to the size it actually wrote.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : packed) {
        // High nibble first, so byte 0x3A becomes "3A".
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Rows: header, the label row, 50 background rows, 4 device elements.
inline std::string BenchLabelDefinition()
{
    // A UTF-8 byte-order mark, then 14 tab-separated columns ending in CRLF; every row below keeps
    // those 14 fields.
    std::string text = "\xEF\xBB\xBF" "ElementType1\tElementType2\tX\tY\tWidth\tHeight\tLableNo\tText\tCustomFont_Name\t"
                       "CustomFont_Size\tCustomFont_Style_Bold\tPenWidth\tCustomRotate\tImageData\r\n";
    text += "0\t0\t0\t0\t80\t60\t12\t\t\t\t\t\t\t\r\n";
    const std::string image = LabelImageHex(96, 64);
    for (int i = 0; i < 50; ++i) {
        // Columns cycle through x = 1, 16, 31, 46, 61, and y is a double, so i = 7 gives x "31"
        // and y "6.500000".
        const std::string x = std::to_string(1 + (i % 5) * 15), y = std::to_string(1 + (i / 5) * 5.5);
        // The element kind follows the column, so each column holds one kind.
        switch (i % 5) {
            case 0:
                text += "200\t1\t" + x + "\t" + y + "\t14\t5\t\tPrice " + std::to_string(i) +
                        " EUR/kg\tDejaVu Sans\t9\t" + (i % 2 ? "true" : "false") + "\t\t" + std::to_string(i % 4) +
                        "\t\r\n";
                break;
            case 1: text += "200\t2\t" + x + "\t" + y + "\t14\t0\t\t\t\t\t\t" + std::to_string(1 + i % 3) + "\t\t\r\n"; break;
            case 2: text += "200\t3\t" + x + "\t" + y + "\t14\t5\t\t\t\t\t\t1\t\t\r\n"; break;
            case 3: text += "200\t4\t" + x + "\t" + y + "\t14\t5\t\t\t\t\t\t2\t\t\r\n"; break;
            default: text += "200\t5\t" + x + "\t" + y + "\t12\t5\t\t\t\t\t\t\t\t" + image + "\r\n"; break;
        }
    }
    for (int i = 0; i < 4; ++i)
        text += "1\t" + std::to_string(i) + "\t" + std::to_string(2 + 10 * i) + "\t56\t8\t3\t\t\t\t\t\t\t\t\r\n";
    return text;
}

inline void WriteBenchLabel(const std::filesystem::path& file)
{
    // Binary mode keeps the CRLF row ends unchanged.
    std::ofstream(file, std::ios::binary) << BenchLabelDefinition();
}

}  // namespace scalink::bench
