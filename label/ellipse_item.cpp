#include "label/label_elements.h"

namespace scalink {

TEllipseItem::TEllipseItem(TCanvas* AOwnerCanvas) : TElementItem(AOwnerCanvas)
{
    FClassType = eeEllipse;
}

void TEllipseItem::Paint()
{
    if (!FOwnerCanvas) return;
    BeginPaint();
    const TRect r = InflatedRect(DrawRect(), -1);
    // Start and end on the left edge, half-way down: the whole ellipse.
    const int32_t y = r.Top + RoundHalfEven((static_cast<double>(r.Bottom) - r.Top) / 2.0);
    if (r.Right > r.Left && r.Bottom > r.Top) FOwnerCanvas->Arc(r.Left, r.Top, r.Right, r.Bottom, r.Left, y, r.Left, y);
    if (FIsDrawBorder && Selected()) DrawBorder();
    EndPaint();
}

}  // namespace scalink
