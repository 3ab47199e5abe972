// A 32-bit picture (cairo image surface) with its canvas; white where nothing is drawn.
#pragma once

#include "label/canvas_attributes.h"

#include <cstdint>
#include <filesystem>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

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

    // Raw rows for the canvas: 32 bits per pixel, 0x00RRGGBB. Call BeginDirectAccess before reading
    // or writing them and EndDirectAccess after writing, so that cairo's view stays in step.
    cairo_surface_t* Surface() const { return FSurface; }
    uint32_t* ScanLine(int32_t Y) const;
    void BeginDirectAccess() const;
    void EndDirectAccess() const;

    // Writes the picture as PNG; false when the file cannot be written or the picture is empty.
    bool SaveToPng(const std::filesystem::path& FileName) const;

private:
    void Replace(cairo_surface_t* Surface, int32_t AWidth, int32_t AHeight);

    cairo_surface_t* FSurface = nullptr;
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
