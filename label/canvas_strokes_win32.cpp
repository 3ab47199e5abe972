// The canvas's wide pen strokes and arcs through GDI (Windows).
#include "label/bitmap.h"
#include "label/canvas.h"
#include "label/gdi_surface_win32.h"
#include "label/segment_clip.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scalink {

namespace {

// GDI keeps coordinates in 27 bits on the NT line: geometry beyond this is not handed to it.
constexpr int64_t kMaxGdiCoordinate = 4'000'000;

bool GdiSafe(int64_t V)
{
    return std::llabs(V) <= kMaxGdiCoordinate;
}

// A pen as the canvas strokes: solid, round ends and joins.
class TGdiPen {
public:
    TGdiPen(HDC Dc, const TPen& Pen) : FDc(Dc)
    {
        const LOGBRUSH brush{BS_SOLID, Pen.Color & 0xFFFFFF, 0};
        FPen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(EffectivePenWidth(Pen)), &brush, 0, nullptr);
        FOld = FPen ? SelectObject(Dc, FPen) : nullptr;
    }
    ~TGdiPen()
    {
        if (!FPen) return;
        SelectObject(FDc, FOld);
        DeleteObject(FPen);
    }
    TGdiPen(const TGdiPen&) = delete;
    TGdiPen& operator=(const TGdiPen&) = delete;
    explicit operator bool() const { return FPen != nullptr; }

private:
    HDC FDc;
    HPEN FPen;
    HGDIOBJ FOld;
};

}  // namespace

void TCanvas::StrokeWide(TPoint From, TPoint To)
{
    const int32_t width = EffectivePenWidth(FPen);
    double x0 = From.X, y0 = From.Y, x1 = To.X, y1 = To.Y;
    const double margin = width + 2.0;
    if (!ClipSegment(x0, y0, x1, y1, -margin, -margin, FTarget->Width() + margin, FTarget->Height() + margin))
        return;
    // The segment's box, widened by the pen and rounding.
    const int32_t reach = width + 2;
    const TRect region{static_cast<int32_t>(std::floor(std::min(x0, x1))) - reach,
                       static_cast<int32_t>(std::floor(std::min(y0, y1))) - reach,
                       static_cast<int32_t>(std::ceil(std::max(x0, x1))) + reach,
                       static_cast<int32_t>(std::ceil(std::max(y0, y1))) + reach};
    TGdiSurface surface(*FTarget, region);
    const HDC dc = static_cast<HDC>(surface.Dc());
    if (!dc) return;
    const TGdiPen pen(dc, FPen);
    if (!pen) return;
    MoveToEx(dc, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), nullptr);
    ::LineTo(dc, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
}

void TCanvas::Arc(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t X3, int32_t Y3,
                  int32_t X4, int32_t Y4)
{
    if (!FTarget || FTarget->Empty()) return;
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    if (!GdiSafe(Left) || !GdiSafe(Right) || !GdiSafe(Top) || !GdiSafe(Bottom) || !GdiSafe(X3) ||
        !GdiSafe(Y3) || !GdiSafe(X4) || !GdiSafe(Y4))
        return;
    if (FillBoxTooThinForCurve(TRect{Left, Top, Right, Bottom})) return;
    // GDI's time for a wide arc grows with the square of the pen (minutes under Wine for a pen tens of
    // thousands of pixels wide), though all it can do then is cover the picture.
    if (X3 == X4 && Y3 == Y4 && FillPictureInsideWidePenRing(TRect{Left, Top, Right, Bottom})) return;
    const int32_t reach = EffectivePenWidth(FPen) + 2;
    TGdiSurface surface(*FTarget, TRect{Left - reach, Top - reach, Right + reach, Bottom + reach});
    const HDC dc = static_cast<HDC>(surface.Dc());
    if (!dc) return;
    const TGdiPen pen(dc, FPen);
    if (!pen) return;
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    ::Arc(dc, Left, Top, Right, Bottom, X3, Y3, X4, Y4);
}

}  // namespace scalink
