// A black-and-white picture written as a PNG file, without an image library: the CLI links only
// libscalink, so it writes the few chunks itself (1 bit per pixel, uncompressed deflate blocks).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace scalink::cli {

// Pixels row after row, one byte each: non-zero is black. Returns false when the file cannot be written.
bool WriteBlackWhitePng(const std::filesystem::path& file, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& blackPixels);

}  // namespace scalink::cli
