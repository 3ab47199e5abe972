#include "label/canvas.h"

#include "label/bitmap.h"
#include "support/uint128.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scalink {

namespace {

// (K * Rise + N) divided by 2N, quotient and remainder.
TUint128::TDivMod RoundedStep(uint64_t K, uint64_t Rise, uint64_t N)
{
    return TUint128::DivMod(TUint128(K) * Rise + N, TUint128(N) * 2);
}

}  // namespace

int32_t EffectivePenWidth(const TPen& Pen) { return std::clamp(Pen.Width, 1, kMaxBitmapSide); }

int32_t FontPixels(int32_t Points)
{
    constexpr int32_t kDefaultFontPoints = 12, kMaxFontPoints = 1000;
    int64_t p = Points == 0 ? kDefaultFontPoints : std::min<int64_t>(std::llabs(int64_t{Points}), kMaxFontPoints);
    return static_cast<int32_t>((p * 96 + 36) / 72);
}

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
    // The minor offset of step k is (2 k |minorDelta| + n) div 2n, rounded to the nearer pixel. It is
    // computed exactly once for kLo (the product may exceed 64 bits) and then carried step by step.
    const uint64_t rise = static_cast<uint64_t>(std::llabs(minorDelta)) * 2, run = static_cast<uint64_t>(n) * 2;
    const TUint128::TDivMod first = RoundedStep(static_cast<uint64_t>(kLo), rise, static_cast<uint64_t>(n));
    uint64_t quotient = first.Quotient.Low(), remainder = first.Remainder.Low();
    for (int64_t k = kLo; k < kHi; ++k) {
        if (k > kLo) {
            remainder += rise;  // rise <= run: at most one carry
            if (remainder >= run) {
                remainder -= run;
                ++quotient;
            }
        }
        const int64_t major = majorStart + k * majorStep;
        const auto offset = static_cast<int64_t>(quotient);
        const int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
        if (minor < 0 || minor >= minorSize) continue;
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        FTarget->ScanLine(static_cast<int32_t>(y))[x] = pixel;
    }
}

bool TCanvas::FillBoxTooThinForCurve(const TRect& Box)
{
    if (Box.Right - Box.Left >= 2 && Box.Bottom - Box.Top >= 2) return false;
    const TBrush saved = FBrush;
    FBrush = TBrush{FPen.Color, bsSolid};
    FillRect(Box);
    FBrush = saved;
    return true;
}

bool TCanvas::FillPictureInsideWidePenRing(const TRect& Box)
{
    // Every pixel is within half the pen of the curve when all four picture corners are within it
    // of one point of the curve; the ends of the axes are such points. Two pixels spare for rounding.
    const double reach = EffectivePenWidth(FPen) / 2.0 - 2;
    const double left = Box.Left, top = Box.Top, right = Box.Right, bottom = Box.Bottom;
    const double midX = (left + right) / 2, midY = (top + bottom) / 2;
    const double ends[4][2] = {{left, midY}, {right, midY}, {midX, top}, {midX, bottom}};
    const double w = FTarget->Width(), h = FTarget->Height();
    for (const auto& end : ends) {
        const double dx = std::max(std::abs(end[0]), std::abs(end[0] - w));
        const double dy = std::max(std::abs(end[1]), std::abs(end[1] - h));
        if (dx * dx + dy * dy <= reach * reach && reach > 0) {
            FTarget->Fill(FPen.Color);
            return true;
        }
    }
    return false;
}

void TCanvas::FillRect(const TRect& R)
{
    if (!FTarget || FBrush.Style == bsClear) return;
    const int32_t left = std::max(R.Left, 0), right = std::min(R.Right, FTarget->Width());
    const int32_t top = std::max(R.Top, 0), bottom = std::min(R.Bottom, FTarget->Height());
    if (left >= right || top >= bottom) return;
    const uint32_t pixel = ColorToPixel(FBrush.Color);
    for (int32_t y = top; y < bottom; ++y) std::fill(FTarget->ScanLine(y) + left, FTarget->ScanLine(y) + right, pixel);
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    if (!FTarget || R.Right <= R.Left || R.Bottom <= R.Top) return;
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
}

}  // namespace scalink
