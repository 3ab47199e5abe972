#include "label/bitmap.h"

#include "label/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace scalink {

namespace {

cairo_surface_t* NewWhiteSurface(int32_t Width, int32_t Height)
{
    if (Width < 0 || Height < 0 || Width > kMaxBitmapSide || Height > kMaxBitmapSide ||
        int64_t{Width} * Height > kMaxBitmapPixels)
        throw std::length_error("picture size out of range");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::bad_alloc();
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (data) std::memset(data, 0xFF, static_cast<size_t>(cairo_image_surface_get_stride(surface)) * Height);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : FCanvas(std::make_unique<TCanvas>(this))
{
    Replace(NewWhiteSurface(std::max(AWidth, 0), std::max(AHeight, 0)), std::max(AWidth, 0),
            std::max(AHeight, 0));
}

TBitmap::TBitmap(const TBitmap& Other) : TBitmap()
{
    *this = Other;
}

TBitmap& TBitmap::operator=(const TBitmap& Other)
{
    if (this == &Other) return *this;
    cairo_surface_t* copy = NewWhiteSurface(Other.FWidth, Other.FHeight);
    Other.BeginDirectAccess();
    for (int32_t y = 0; y < Other.FHeight; ++y)
        std::memcpy(cairo_image_surface_get_data(copy) + static_cast<size_t>(cairo_image_surface_get_stride(copy)) * y,
                    Other.ScanLine(y), sizeof(uint32_t) * Other.FWidth);
    cairo_surface_mark_dirty(copy);
    Replace(copy, Other.FWidth, Other.FHeight);
    return *this;
}

TBitmap::TBitmap(TBitmap&& Other) noexcept : FCanvas(std::make_unique<TCanvas>(this))
{
    *this = std::move(Other);
}

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept
{
    std::swap(FSurface, Other.FSurface);
    std::swap(FWidth, Other.FWidth);
    std::swap(FHeight, Other.FHeight);
    return *this;
}

TBitmap::~TBitmap()
{
    cairo_surface_destroy(FSurface);
}

void TBitmap::Replace(cairo_surface_t* Surface, int32_t AWidth, int32_t AHeight)
{
    cairo_surface_destroy(FSurface);
    FSurface = Surface;
    FWidth = AWidth;
    FHeight = AHeight;
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    Replace(NewWhiteSurface(AWidth, AHeight), AWidth, AHeight);
}

void TBitmap::Fill(TColor Color)
{
    BeginDirectAccess();
    const uint32_t pixel = ColorToPixel(Color);
    for (int32_t y = 0; y < FHeight; ++y) std::fill_n(ScanLine(y), FWidth, pixel);
    EndDirectAccess();
}

uint32_t* TBitmap::ScanLine(int32_t Y) const
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(FSurface) +
                                       static_cast<size_t>(cairo_image_surface_get_stride(FSurface)) * Y);
}

void TBitmap::BeginDirectAccess() const
{
    if (FSurface) cairo_surface_flush(FSurface);
}

void TBitmap::EndDirectAccess() const
{
    if (FSurface) cairo_surface_mark_dirty(FSurface);
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clWhite;
    BeginDirectAccess();
    return PixelToColor(ScanLine(Y)[X] & 0xFFFFFF);
}

void TBitmap::SetPixel(int32_t X, int32_t Y, TColor Color)
{
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    BeginDirectAccess();
    ScanLine(Y)[X] = ColorToPixel(Color);
    EndDirectAccess();
}

bool TBitmap::SaveToPng(const std::filesystem::path& FileName) const
{
    if (Empty()) return false;
    BeginDirectAccess();
    return cairo_surface_write_to_png(FSurface, FileName.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace scalink
