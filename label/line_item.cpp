/*
 * The line element of the label designer. It keeps one grip at each zoomed end point, hit-tests by
 * comparing distances, and paints a single segment. SetState and Selected test FGripList through
 * InGrips, so they see the grips as CalcGrips last left them.
 */
#include "label/label_elements.h"

#include <cmath>

namespace scalink {

TLineItem::TLineItem(TCanvas* AOwnerCanvas) : TElementItem(AOwnerCanvas)
{
    FClassType = eeLine;
    TLineItem::InitGrips();
}

void TLineItem::InitGrips()
{
    // Two empty rectangles stand until CalcGrips places them.
    FGripList.assign(2, TRect{});
}

void TLineItem::CalcGrips()
{
    const TPoint s = Zoomed(FStartPoint), e = Zoomed(FEndPoint);
    FGripList.resize(2);
    // Each grip is a 6 x 6 square; its right and bottom edges lie outside it.
    FGripList[0] = TRect{s.X - 3, s.Y - 3, s.X + 3, s.Y + 3};
    FGripList[1] = TRect{e.X - 3, e.Y - 3, e.X + 3, e.Y + 3};
}

TCursor TLineItem::Cursor()
{
    return FState == esNone ? crDefault : crSizeAll;
}

void TLineItem::SetState(TPoint Point)
{
    switch (InGrips(Point)) {
        case 0: FState = esResizeNW; break;
        case 1: FState = esResizeSE; break;
        default: FState = Selected(Point) ? esSelected : esNone; break;
    }
}

bool TLineItem::Selected(TPoint Point)
{
    // Near the line: the way through the point is hardly longer than the line itself.
    const TPoint s = Zoomed(FStartPoint), e = Zoomed(FEndPoint);
    auto distance = [](TPoint a, TPoint b) {
        return std::hypot(static_cast<float>(static_cast<double>(a.X) - b.X), static_cast<float>(static_cast<double>(a.Y) - b.Y));
    };
    // For a line from (0,0) to (10,0), the point (5,2) gives 2 x sqrt(29) = 10.77, which is below
    // 10.8, so it is selected; the point (5,3) gives 11.66, so it is not.
    return distance(Point, s) + distance(Point, e) < distance(s, e) + 0.8f || InGrips(Point) >= 0;
}

void TLineItem::Paint()
{
    if (!FOwnerCanvas) return;
    BeginPaint();
    const TPoint s = Zoomed(FStartPoint), e = Zoomed(FEndPoint);
    FOwnerCanvas->MoveTo(s.X, s.Y);
    FOwnerCanvas->LineTo(e.X, e.Y);
    EndPaint();
}

}  // namespace scalink
