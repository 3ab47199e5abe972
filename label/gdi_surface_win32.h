// A GDI memory device context drawing on a copy of a picture's pixels (Windows). The pixels go into
// a 32-bit top-down DIB section, whose layout is the picture's own, and come back on destruction.
// Kept free of windows.h: the device context is handed out as a void pointer (an HDC).
#pragma once

namespace scalink {

class TBitmap;

class TGdiSurface {
public:
    explicit TGdiSurface(TBitmap& Picture);
    ~TGdiSurface();
    TGdiSurface(const TGdiSurface&) = delete;
    TGdiSurface& operator=(const TGdiSurface&) = delete;

    // Null when GDI could not make the surface: nothing is drawn then.
    void* Dc() const { return FDc; }

private:
    TBitmap& FPicture;
    void* FDc = nullptr;
    void* FSection = nullptr;
    void* FOldSection = nullptr;
    void* FBits = nullptr;
};

}  // namespace scalink
