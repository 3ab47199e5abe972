// A 32-bit picture that owns its pixels, with its canvas; white where nothing is drawn. The platform's
// drawing (cairo on Linux, GDI on Windows) works on these pixels in place or on a copy.
#pragma once

#include "label/canvas_attributes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace scalink {

class TCanvas;

// No picture may exceed these: the label fields hold 16-bit dot counts, and 2^24 pixels (64 MiB as
// 32-bit pixels, a 3.2 m long label at 80 mm) is far beyond any real label.
constexpr int32_t kMaxBitmapSide = 65535;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;

class TBitmap {
public:
    TBitmap();
    TBitmap(int32_t AWidth, int32_t AHeight);
    TBitmap(const TBitmap& Other);
    TBitmap(TBitmap&& Other) noexcept;
    TBitmap& operator=(const TBitmap& Other);
    TBitmap& operator=(TBitmap&& Other) noexcept;  // takes the pixels; each keeps its own canvas
    ~TBitmap();

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }

    // New size, every pixel white. Negative sizes count as 0; a size beyond the limits above throws
    // std::length_error and leaves the picture as it was.
    void SetSize(int32_t AWidth, int32_t AHeight);
    void Fill(TColor Color);

    TColor Pixel(int32_t X, int32_t Y) const;  // clWhite outside the picture
    void SetPixel(int32_t X, int32_t Y, TColor Color);

    TCanvas& Canvas() { return *FCanvas; }

    // Raw rows, one after the other without gaps: 32 bits per pixel, 0x00RRGGBB (the top byte is
    // not part of the colour).
    uint32_t* ScanLine(int32_t Y) { return FPixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth); }
    const uint32_t* ScanLine(int32_t Y) const
    {
        return FPixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(FWidth);
    }

    // Writes the picture as PNG; false when the file cannot be written or the picture is empty. One
    // implementation per platform.
    bool SaveToPng(const std::filesystem::path& FileName) const;

private:
    std::vector<uint32_t> FPixels;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::unique_ptr<TCanvas> FCanvas;
};

// 0x00BBGGRR <-> the surface's 0x00RRGGBB.
inline uint32_t ColorToPixel(TColor C)
{
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}
inline TColor PixelToColor(uint32_t P)
{
    return ((P & 0xFF) << 16) | (P & 0xFF00) | ((P >> 16) & 0xFF);
}

}  // namespace scalink
