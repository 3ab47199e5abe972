/*
 * An image element on a label canvas: CalcGrips sets FImageRect to the drawing rectangle shrunk by
 * 2, and Paint stretches the bitmap into it.
 */
#include "label/label_elements.h"

namespace scalink {

TImageItem::TImageItem(TCanvas* AOwnerCanvas)
    : TElementItem(AOwnerCanvas), FImageBmp(std::make_unique<TBitmap>())
{
    TImageItem::CalcGrips();
}

void TImageItem::CalcGrips()
{
    TElementItem::CalcGrips();
    FImageRect = InflatedRect(DrawRect(), -2);
}

void TImageItem::Paint()
{
    if (!FOwnerCanvas) return;
    BeginPaint();
    FOwnerCanvas->StretchDraw(FImageRect, *FImageBmp);
    if (FIsDrawBorder) DrawBorder();
    EndPaint();
}

}  // namespace scalink
