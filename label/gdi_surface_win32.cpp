#include "label/gdi_surface_win32.h"

#include "label/bitmap.h"

#include <windows.h>

#include <cstring>

namespace scalink {

namespace {

size_t PictureBytes(const TBitmap& Picture)
{
    return static_cast<size_t>(Picture.Width()) * static_cast<size_t>(Picture.Height()) * sizeof(uint32_t);
}

}  // namespace

TGdiSurface::TGdiSurface(TBitmap& Picture) : FPicture(Picture)
{
    if (Picture.Empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Picture.Width();
    info.bmiHeader.biHeight = -Picture.Height();  // top-down rows, as the picture keeps them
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
    std::memcpy(FBits, Picture.ScanLine(0), PictureBytes(Picture));
    FOldSection = SelectObject(dc, section);
    FSection = section;
    FDc = dc;
}

TGdiSurface::~TGdiSurface()
{
    if (!FDc) return;
    GdiFlush();
    std::memcpy(FPicture.ScanLine(0), FBits, PictureBytes(FPicture));
    SelectObject(static_cast<HDC>(FDc), FOldSection);
    DeleteObject(static_cast<HBITMAP>(FSection));
    DeleteDC(static_cast<HDC>(FDc));
}

}  // namespace scalink
