// The pictures of image elements: hexadecimal text of a zlib stream that inflates to a 1-bit picture
// (32-bit little-endian width and height, then the pixels row after row, most significant bit
// first, 1 = black, rows not padded).
#pragma once

#include "label/bitmap.h"

#include <cstdint>
#include <string>

namespace scalink {

// The inflated data may hold the header and the bits of the largest picture the label allows.
constexpr size_t kMaxImageDataBytes = 8 + static_cast<size_t>(kMaxBitmapPixels / 8);

// Count bytes of pixel bits (most significant first, 1 = black, rows not aligned) as a picture of
// that size; pixels beyond the bits stay white.
TBitmap BitsToPicture(const uint8_t* Bits, size_t Count, int32_t Width, int32_t Height);

// Fills Picture and returns true; returns false when the text holds no picture (empty, odd length,
// a width or height of 0). Throws ELabelRowError when the bytes are no complete zlib stream or the
// picture is cut short before its pixels or larger than a label picture may be.
bool DecodeImageData(const std::u16string& HexText, TBitmap& Picture);

}  // namespace scalink
