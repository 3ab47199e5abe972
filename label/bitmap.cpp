/*
 * Holds a picture as 32-bit pixels in one vector of Width × Height entries, sized by SetSize
 * within the size limits. Pixels are read and written one at a time, with coordinates checked.
 * Each bitmap owns a TCanvas built on its own address, which copying and moving never transfer:
 * only pixels and dimensions change hands.
 */
#include "label/bitmap.h"

#include "label/canvas.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace scalink {

namespace {

void CheckSize(int32_t Width, int32_t Height)
{
    // The product is taken in 64 bits, so two large sides cannot overflow before the pixel limit
    // is checked. On a throw the bitmap keeps its old size and pixels.
    if (Width < 0 || Height < 0 || Width > kMaxBitmapSide || Height > kMaxBitmapSide ||
        int64_t{Width} * Height > kMaxBitmapPixels)
        throw std::length_error("picture size out of range");
}

}  // namespace

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : FCanvas(std::make_unique<TCanvas>(this))
{
    SetSize(AWidth, AHeight);
}

TBitmap::TBitmap(const TBitmap& Other) : TBitmap()
{
    *this = Other;
}

TBitmap& TBitmap::operator=(const TBitmap& Other)
{
    if (this == &Other) return *this;
    FPixels = Other.FPixels;
    FWidth = Other.FWidth;
    FHeight = Other.FHeight;
    return *this;
}

TBitmap::TBitmap(TBitmap&& Other) noexcept : FCanvas(std::make_unique<TCanvas>(this))
{
    *this = std::move(Other);
}

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept
{
    // This swaps rather than copies, so Other is left holding what this bitmap had.
    std::swap(FPixels, Other.FPixels);
    std::swap(FWidth, Other.FWidth);
    std::swap(FHeight, Other.FHeight);
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight)
{
    // Negative sizes become 0 rather than throwing. Every pixel is reset to 0xFFFFFFFF, even when
    // the size is unchanged.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    CheckSize(AWidth, AHeight);
    FPixels.assign(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight), 0xFFFFFFFF);
    FWidth = AWidth;
    FHeight = AHeight;
}

void TBitmap::Fill(TColor Color)
{
    std::fill(FPixels.begin(), FPixels.end(), ColorToPixel(Color));
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const
{
    // Outside the picture reads as clWhite, and the top byte of a pixel is ignored.
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clWhite;
    return PixelToColor(ScanLine(Y)[X] & 0xFFFFFF);
}

void TBitmap::SetPixel(int32_t X, int32_t Y, TColor Color)
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    ScanLine(Y)[X] = ColorToPixel(Color);
}

}  // namespace scalink
