#include "label/canvas.h"

#include "label/bitmap.h"
#include "label/cairo_color.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace scalink {

namespace {

// cairo keeps coordinates in 24.8 fixed point: geometry beyond this is not handed to it.
constexpr int64_t kMaxCairoCoordinate = 4'000'000;
constexpr int32_t kMaxPenWidth = kMaxBitmapSide;

bool CairoSafe(int64_t V) { return std::llabs(V) <= kMaxCairoCoordinate; }

int32_t EffectivePenWidth(const TPen& Pen) { return std::clamp(Pen.Width, 1, kMaxPenWidth); }

// A cairo context that strokes with the pen as GDI does: no antialiasing, round ends and joins.
cairo_t* NewPenContext(TBitmap& Target, const TPen& Pen)
{
    cairo_t* cr = cairo_create(Target.Surface());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetCairoSourceColor(cr, Pen.Color);
    cairo_set_line_width(cr, EffectivePenWidth(Pen));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    return cr;
}

// Liang-Barsky: shortens the segment to the box; false when nothing of it lies inside.
bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double MinX, double MinY, double MaxX,
                 double MaxY)
{
    double t0 = 0, t1 = 1;
    const double dx = X1 - X0, dy = Y1 - Y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {X0 - MinX, MaxX - X0, Y0 - MinY, MaxY - Y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double x0 = X0 + t0 * dx, y0 = Y0 + t0 * dy;
    X1 = X0 + t1 * dx;
    Y1 = Y0 + t1 * dy;
    X0 = x0;
    Y0 = y0;
    return true;
}

}  // namespace

void TCanvas::LineTo(int32_t X, int32_t Y)
{
    const TPoint from = FPenPos;
    const TPoint to{X, Y};
    FPenPos = to;
    if (!FTarget || FTarget->Empty() || from == to) return;
    if (EffectivePenWidth(FPen) > 1) {
        StrokeWide(from, to);
        return;
    }
    // One-dot pen: every step along the major axis sets one pixel, from the first point up to but
    // not including the last. Only the steps that fall inside the picture are walked.
    const int64_t dx = int64_t{to.X} - from.X, dy = int64_t{to.Y} - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t majorStart = xMajor ? from.X : from.Y, minorStart = xMajor ? from.Y : from.X;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t majorSize = xMajor ? FTarget->Width() : FTarget->Height();
    const int64_t minorSize = xMajor ? FTarget->Height() : FTarget->Width();
    int64_t kLo = 0, kHi = n;  // k in [kLo, kHi)
    if (majorStep > 0) {
        kLo = std::max<int64_t>(kLo, -majorStart);
        kHi = std::min<int64_t>(kHi, majorSize - majorStart);
    } else {
        kLo = std::max<int64_t>(kLo, majorStart - (majorSize - 1));
        kHi = std::min<int64_t>(kHi, majorStart + 1);
    }
    if (kLo >= kHi) return;
    const uint32_t pixel = ColorToPixel(FPen.Color);
    FTarget->BeginDirectAccess();
    for (int64_t k = kLo; k < kHi; ++k) {
        const int64_t major = majorStart + k * majorStep;
        // 128 bits: far-away end points make the product exceed 64 bits.
        const auto offset = static_cast<int64_t>((__int128{2} * k * std::llabs(minorDelta) + n) / (__int128{2} * n));
        const int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
        if (minor < 0 || minor >= minorSize) continue;
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        FTarget->ScanLine(static_cast<int32_t>(y))[x] = pixel;
    }
    FTarget->EndDirectAccess();
}

void TCanvas::StrokeWide(TPoint From, TPoint To)
{
    const int32_t width = EffectivePenWidth(FPen);
    const double offset = (width % 2) ? 0.5 : 0.0;
    double x0 = From.X + offset, y0 = From.Y + offset, x1 = To.X + offset, y1 = To.Y + offset;
    const double margin = width + 2.0;
    if (!ClipSegment(x0, y0, x1, y1, -margin, -margin, FTarget->Width() + margin, FTarget->Height() + margin))
        return;
    cairo_t* cr = NewPenContext(*FTarget, FPen);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_destroy(cr);
}

void TCanvas::Arc(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t X3, int32_t Y3, int32_t X4,
                  int32_t Y4)
{
    if (!FTarget || FTarget->Empty()) return;
    if (Right < Left) std::swap(Left, Right);
    if (Bottom < Top) std::swap(Top, Bottom);
    if (!CairoSafe(Left) || !CairoSafe(Right) || !CairoSafe(Top) || !CairoSafe(Bottom)) return;
    if (Right - Left < 2 || Bottom - Top < 2) {
        // Too thin for a curve: the box itself is all there is of the ellipse.
        const TBrush saved = FBrush;
        FBrush = TBrush{FPen.Color, bsSolid};
        FillRect(TRect{Left, Top, Right, Bottom});
        FBrush = saved;
        return;
    }
    // The path runs through pixel centres, so the outermost pixels are Left and Right - 1.
    const double cx = (int64_t{Left} + Right) / 2.0, cy = (int64_t{Top} + Bottom) / 2.0;
    const double rx = (int64_t{Right} - Left - 1) / 2.0, ry = (int64_t{Bottom} - Top - 1) / 2.0;
    const double a3 = std::atan2((Y3 - cy) / ry, (X3 - cx) / rx);
    double a4 = std::atan2((Y4 - cy) / ry, (X4 - cx) / rx);
    if (a4 == a3) a4 = a3 - 2 * std::numbers::pi;
    cairo_t* cr = NewPenContext(*FTarget, FPen);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc_negative(cr, 0, 0, 1, a3, a4);  // counter-clockwise on the screen
    cairo_restore(cr);  // the pen keeps its width whatever the ellipse's scale
    cairo_stroke(cr);
    cairo_destroy(cr);
}

void TCanvas::FillRect(const TRect& R)
{
    if (!FTarget || FBrush.Style == bsClear) return;
    const int32_t left = std::max(R.Left, 0), right = std::min(R.Right, FTarget->Width());
    const int32_t top = std::max(R.Top, 0), bottom = std::min(R.Bottom, FTarget->Height());
    if (left >= right || top >= bottom) return;
    const uint32_t pixel = ColorToPixel(FBrush.Color);
    FTarget->BeginDirectAccess();
    for (int32_t y = top; y < bottom; ++y) std::fill(FTarget->ScanLine(y) + left, FTarget->ScanLine(y) + right, pixel);
    FTarget->EndDirectAccess();
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    if (!FTarget || R.Right <= R.Left || R.Bottom <= R.Top) return;
    FTarget->BeginDirectAccess();
    auto invert = [this](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= FTarget->Width() || y >= FTarget->Height() || ((x + y) & 1)) return;
        FTarget->ScanLine(static_cast<int32_t>(y))[x] ^= 0xFFFFFF;
    };
    const int64_t l = R.Left, t = R.Top, r = int64_t{R.Right} - 1, b = int64_t{R.Bottom} - 1;
    for (int64_t x = std::max<int64_t>(l, -1); x <= std::min<int64_t>(r, FTarget->Width()); ++x) {
        invert(x, t);
        if (b != t) invert(x, b);
    }
    for (int64_t y = std::max<int64_t>(t + 1, -1); y <= std::min<int64_t>(b - 1, FTarget->Height()); ++y) {
        invert(l, y);
        if (r != l) invert(r, y);
    }
    FTarget->EndDirectAccess();
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Picture)
{
    DrawTurned(TRect{X, Y, X + Picture.Width(), Y + Picture.Height()}, 0, Picture);
}

void TCanvas::StretchDraw(const TRect& Dest, const TBitmap& Picture)
{
    if (!FTarget || Picture.Empty() || Dest.Right <= Dest.Left || Dest.Bottom <= Dest.Top) return;
    const int64_t dw = int64_t{Dest.Right} - Dest.Left, dh = int64_t{Dest.Bottom} - Dest.Top;
    const int32_t left = std::max(Dest.Left, 0), right = std::min(Dest.Right, FTarget->Width());
    const int32_t top = std::max(Dest.Top, 0), bottom = std::min(Dest.Bottom, FTarget->Height());
    if (left >= right || top >= bottom) return;
    Picture.BeginDirectAccess();
    FTarget->BeginDirectAccess();
    for (int32_t y = top; y < bottom; ++y) {
        // The source pixel under the centre of each destination pixel.
        const int64_t sy = std::min<int64_t>((2 * (y - int64_t{Dest.Top}) + 1) * Picture.Height() / (2 * dh),
                                             Picture.Height() - 1);
        const uint32_t* src = Picture.ScanLine(static_cast<int32_t>(sy));
        uint32_t* dst = FTarget->ScanLine(y);
        for (int32_t x = left; x < right; ++x) {
            const int64_t sx = std::min<int64_t>((2 * (x - int64_t{Dest.Left}) + 1) * Picture.Width() / (2 * dw),
                                                 Picture.Width() - 1);
            dst[x] = src[sx];
        }
    }
    FTarget->EndDirectAccess();
}

void TCanvas::DrawTurned(const TRect& Dest, int32_t Rotation, const TBitmap& Picture)
{
    if (!FTarget || Picture.Empty() || Rotation < 0 || Rotation > 3) return;
    const int64_t L = Dest.Left, T = Dest.Top, w = Picture.Width(), h = Picture.Height();
    // Destination box of the turned picture (inclusive start, exclusive end).
    int64_t x0 = L, y0 = T, x1 = L + w, y1 = T + h;
    switch (Rotation) {
        case 1: x0 = L + 1; x1 = L + h + 1; y1 = T + w; break;
        case 2: x0 = L + 1; x1 = L + w + 1; y0 = T + 1; y1 = T + h + 1; break;
        case 3: x1 = L + h; y0 = T + 1; y1 = T + w + 1; break;
        default: break;
    }
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, FTarget->Width());
    y1 = std::min<int64_t>(y1, FTarget->Height());
    if (x0 >= x1 || y0 >= y1) return;
    Picture.BeginDirectAccess();
    FTarget->BeginDirectAccess();
    for (int64_t y = y0; y < y1; ++y) {
        uint32_t* dst = FTarget->ScanLine(static_cast<int32_t>(y));
        for (int64_t x = x0; x < x1; ++x) {
            int64_t i = 0, j = 0;  // the picture pixel that lands on (x, y)
            switch (Rotation) {
                case 0: i = x - L; j = y - T; break;
                case 1: i = y - T; j = L + h - x; break;
                case 2: i = L + w - x; j = T + h - y; break;
                default: i = T + w - y; j = x - L; break;
            }
            dst[x] = Picture.ScanLine(static_cast<int32_t>(j))[i];
        }
    }
    FTarget->EndDirectAccess();
}

}  // namespace scalink
