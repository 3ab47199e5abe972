// A GDI memory device context drawing on a copy of part of a picture's pixels (Windows). The part goes
// into a 32-bit top-down DIB section, whose layout is the picture's own, and comes back on destruction;
// drawing uses the picture's coordinates. Only the part a stroke or a text can touch is copied, so a
// stroke on a large picture costs what its own size costs. Kept free of windows.h: the device context
// is handed out as a void pointer (an HDC).
#pragma once

#include "label/label_geometry.h"

namespace scalink {

class TBitmap;

class TGdiSurface {
public:
    // Region in picture coordinates; it is cut to the picture.
    TGdiSurface(TBitmap& Picture, TRect Region);
    ~TGdiSurface();
    TGdiSurface(const TGdiSurface&) = delete;
    TGdiSurface& operator=(const TGdiSurface&) = delete;

    // Null when the region is empty or GDI could not make the surface: nothing is drawn then.
    void* Dc() const { return FDc; }

private:
    TBitmap& FPicture;
    TRect FRegion;
    void* FDc = nullptr;
    void* FSection = nullptr;
    void* FOldSection = nullptr;
    void* FBits = nullptr;
};

}  // namespace scalink
