/*
 * The rectangle element paints its outline through the four corners of DrawRect, starting and
 * ending at the top-left corner so the outline closes.
 */
#include "label/label_elements.h"

namespace scalink {

TRectItem::TRectItem(TCanvas* AOwnerCanvas) : TElementItem(AOwnerCanvas)
{
    FClassType = eeRect;
}

void TRectItem::Paint()
{
    if (!FOwnerCanvas) return;
    BeginPaint();
    const TRect r = DrawRect();
    FOwnerCanvas->MoveTo(r.Left, r.Top);
    FOwnerCanvas->LineTo(r.Right, r.Top);
    FOwnerCanvas->LineTo(r.Right, r.Bottom);
    FOwnerCanvas->LineTo(r.Left, r.Bottom);
    FOwnerCanvas->LineTo(r.Left, r.Top);
    EndPaint();
}

}  // namespace scalink
