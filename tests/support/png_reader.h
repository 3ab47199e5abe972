// Reads back the PNG files the library writes (8-bit grey, RGB or RGBA, not interlaced), with zlib
// alone, so that the tests check them the same way on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace scalink::test {

struct TPngImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, row by row; alpha is left out

    uint32_t At(int32_t X, int32_t Y) const { return Pixels[static_cast<size_t>(Y) * Width + X]; }
};

// Nothing when the file is no PNG of those kinds or is damaged.
std::optional<TPngImage> ReadPng(const std::filesystem::path& File);

}  // namespace scalink::test
