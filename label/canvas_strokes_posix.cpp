// The canvas's wide pen strokes and arcs through cairo (Linux).
#include "label/bitmap.h"
#include "label/cairo_color.h"
#include "label/canvas.h"
#include "label/segment_clip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace scalink {

namespace {

// cairo keeps coordinates in 24.8 fixed point: geometry beyond this is not handed to it.
constexpr int64_t kMaxCairoCoordinate = 4'000'000;

bool CairoSafe(int64_t V) { return std::llabs(V) <= kMaxCairoCoordinate; }

// A cairo context that strokes with the pen as GDI does: no antialiasing, round ends and joins.
cairo_t* NewPenContext(TBitmap& Target, const TPen& Pen)
{
    cairo_surface_t* surface = NewCairoSurface(Target);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps it until cairo_destroy
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetCairoSourceColor(cr, Pen.Color);
    cairo_set_line_width(cr, EffectivePenWidth(Pen));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    return cr;
}

}  // namespace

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
    if (FillBoxTooThinForCurve(TRect{Left, Top, Right, Bottom})) return;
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

}  // namespace scalink
