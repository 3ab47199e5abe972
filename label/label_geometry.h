// Points, rectangles and the rounding rule of label drawing (dots, halves to even).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace scalink {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top belong to the rectangle, right and bottom do not.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect InflatedRect(const TRect& R, int32_t D)
{
    return TRect{R.Left - D, R.Top - D, R.Right + D, R.Bottom + D};
}

// Rounds to the nearest integer, halves to even, saturating at the int32 range (NaN gives 0).
inline int32_t RoundHalfEven(double Value)
{
    if (std::isnan(Value)) return 0;
    double r = std::nearbyint(Value);  // the default rounding mode rounds halves to even
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace scalink
