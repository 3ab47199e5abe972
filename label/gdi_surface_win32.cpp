/*
 * Copies a clipped rectangle of a picture into a GDI DIB section for drawing, then copies it back
 * on destruction. The constructor clips the region, builds the memory device context and the
 * section, copies the rows in and shifts the viewport. The destructor flushes GDI, copies the rows
 * out and frees the objects; it does nothing when construction stopped early.
 */
#include "label/gdi_surface_win32.h"

#include "label/bitmap.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace scalink {

TGdiSurface::TGdiSurface(TBitmap& Picture, TRect Region) : FPicture(Picture)
{
    FRegion = TRect{std::max(Region.Left, 0), std::max(Region.Top, 0),
                    std::min(Region.Right, Picture.Width()), std::min(Region.Bottom, Picture.Height())};
    if (FRegion.Width() <= 0 || FRegion.Height() <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = FRegion.Width();
    info.bmiHeader.biHeight = -FRegion.Height();  // top-down rows, as the picture keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    const HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &FBits, nullptr, 0);
    if (!section || !FBits) {
        if (section) DeleteObject(section);
        DeleteDC(dc);
        return;
    }
    // Both sides hold 32-bit pixels, so one row of the region is Width times 4 bytes.
    const size_t rowBytes = static_cast<size_t>(FRegion.Width()) * sizeof(uint32_t);
    for (int32_t y = 0; y < FRegion.Height(); ++y)
        std::memcpy(static_cast<uint32_t*>(FBits) + static_cast<size_t>(y) * FRegion.Width(),
                    Picture.ScanLine(FRegion.Top + y) + FRegion.Left, rowBytes);
    FOldSection = SelectObject(dc, section);
    // Drawing keeps the picture's coordinates.
    SetViewportOrgEx(dc, -FRegion.Left, -FRegion.Top, nullptr);
    FSection = section;
    // FDc is set last, so the destructor copies back only a fully built surface.
    FDc = dc;
}

TGdiSurface::~TGdiSurface()
{
    if (!FDc) return;
    // GDI may batch drawing calls; flushing puts them into the bits before the bits are copied
    // out.
    GdiFlush();
    const size_t rowBytes = static_cast<size_t>(FRegion.Width()) * sizeof(uint32_t);
    for (int32_t y = 0; y < FRegion.Height(); ++y)
        std::memcpy(FPicture.ScanLine(FRegion.Top + y) + FRegion.Left,
                    static_cast<uint32_t*>(FBits) + static_cast<size_t>(y) * FRegion.Width(), rowBytes);
    // The section is selected out before DeleteObject, which fails on a bitmap still selected into
    // a device context.
    SelectObject(static_cast<HDC>(FDc), FOldSection);
    DeleteObject(static_cast<HBITMAP>(FSection));
    DeleteDC(static_cast<HDC>(FDc));
}

}  // namespace scalink
