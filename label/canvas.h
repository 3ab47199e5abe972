// A drawing surface in the manner of a GDI device context: brush, pen, font and a pen position,
// line and arc strokes, opaque and stretched picture copies, and word-wrapped text. A canvas made
// without a picture only carries attributes; its drawing operations do nothing.
#pragma once

#include "label/canvas_attributes.h"
#include "label/label_geometry.h"

#include <string>

namespace scalink {

class TBitmap;

// The width a pen draws with: 1 for 0 or less, at most a picture's side.
int32_t EffectivePenWidth(const TPen& Pen);
// A font size in points as pixels at 96 dots per inch, rounded as the platform's MulDiv does; 0 means
// 12 points, and sizes are capped at 1000 points.
int32_t FontPixels(int32_t Points);

class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(TBitmap* ATarget) : FTarget(ATarget) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    TFont& Font() { return FFont; }
    const TBrush& Brush() const { return FBrush; }
    const TPen& Pen() const { return FPen; }
    const TFont& Font() const { return FFont; }
    TBitmap* Target() const { return FTarget; }

    // Lines never set their last pixel. Pens wider than one dot have round ends and joins.
    void MoveTo(int32_t X, int32_t Y) { FPenPos = TPoint{X, Y}; }
    void LineTo(int32_t X, int32_t Y);
    TPoint PenPos() const { return FPenPos; }

    // Elliptic arc inside the box (Left, Top)-(Right, Bottom), right and bottom excluded, running
    // counter-clockwise from the ray through (X3, Y3) to the ray through (X4, Y4); the whole ellipse
    // when both rays coincide.
    void Arc(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4);

    void FillRect(const TRect& R);       // with the brush; a clear brush fills nothing
    void DrawFocusRect(const TRect& R);  // dotted, inverting what lies under it

    void Draw(int32_t X, int32_t Y, const TBitmap& Picture);          // opaque copy
    void StretchDraw(const TRect& Dest, const TBitmap& Picture);      // nearest pixel, fills Dest
    // Copies the picture (w wide, h high) turned Rotation quarter turns clockwise onto Dest's corner:
    // pixel (i, j) lands at (L + h - j, T + i), (L + w - i, T + h - j) or (L + j, T + w - i) for
    // rotations 1, 2 and 3, and at (L + i, T + j) for 0.
    void DrawTurned(const TRect& Dest, int32_t Rotation, const TBitmap& Picture);

    // Text aligned left and top, broken at word boundaries (and inside words too long for a line)
    // to the width of R, clipped to R. Lines end at CR, LF or CR LF. As in an edit control, a line
    // that would be cut off at the bottom is left out together with those after it; the first line
    // is always shown.
    void DrawText(const std::u16string& Text, const TRect& R);

private:
    // A pen wider than one dot: through the platform's drawing library.
    void StrokeWide(TPoint From, TPoint To);
    // An ellipse's box (ordered) too thin for a curve is filled with the pen's colour, as all there is
    // of the ellipse; true when it was, so that the caller draws nothing more.
    bool FillBoxTooThinForCurve(const TRect& Box);
    // A whole ellipse (ordered box) stroked with a pen so wide that every pixel of the picture lies
    // inside the stroke: the picture is filled with the pen's colour; true when it was.
    bool FillPictureInsideWidePenRing(const TRect& Box);

    TBitmap* FTarget = nullptr;
    TBrush FBrush;
    TPen FPen;
    TFont FFont;
    TPoint FPenPos;
};

}  // namespace scalink
