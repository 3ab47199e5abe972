/*
 * Keeps an element's rectangle for the label editor: two corner points, a zoom factor and a
 * rotation, with eight grip squares recomputed by CalcGrips after every change. Mouse handling
 * runs SetState to choose a move or one of eight resizes from the point under the cursor, Cursor
 * to show the choice, and Move to apply the drag; AdjustPoint then reorders the corners. Painting
 * runs BeginPaint, the subclass's drawing on FOwnerCanvas, then EndPaint, which swaps the owner
 * canvas's brush, pen and font for the item's own and then back. The base Paint draws nothing.
 */
#include "label/label_elements.h"

namespace scalink {

namespace {

TRect GripAround(int32_t X, int32_t Y)
{
    // A square reaching 3 pixels each way from the centre, in drawn (zoomed) coordinates.
    return TRect{X - 3, Y - 3, X + 3, Y + 3};
}

int32_t Middle(int32_t A, int32_t B)
{
    // The sum is taken in double so that two large int32 values cannot overflow.
    return RoundHalfEven((static_cast<double>(A) + B) / 2.0);
}

}  // namespace

TElementItem::TElementItem(TCanvas* AOwnerCanvas)
    : FOwnerCanvas(AOwnerCanvas), FCanvas(std::make_unique<TCanvas>()), FtmpCanvas(std::make_unique<TCanvas>())
{
    TElementItem::InitGrips();
}

TElementItem::~TElementItem() = default;

void TElementItem::InitGrips()
{
    FGripList.assign(8, TRect{});
}

void TElementItem::CalcGrips()
{
    const TRect r = DrawRect();
    const int32_t cx = Middle(r.Left, r.Right), cy = Middle(r.Top, r.Bottom);
    // Clockwise from the top-left corner: NW, N, NE, E, SE, S, SW, W. SetState relies on this
    // being the order of esResizeNW onward.
    const TPoint centres[8] = {{r.Left, r.Top},  {cx, r.Top},         {r.Right, r.Top}, {r.Right, cy},
                               {r.Right, r.Bottom}, {cx, r.Bottom}, {r.Left, r.Bottom}, {r.Left, cy}};
    FGripList.resize(8);
    for (int i = 0; i < 8; ++i) FGripList[i] = GripAround(centres[i].X, centres[i].Y);
}

TPoint TElementItem::Zoomed(TPoint P) const
{
    return TPoint{RoundHalfEven(P.X * FZoom), RoundHalfEven(P.Y * FZoom)};
}

TRect TElementItem::DrawRect() const
{
    // Corners are taken with min and max, so the rectangle is well formed even before AdjustPoint.
    // Start (10,20), end (4,30) and zoom 2 give (8,40)-(20,60).
    return TRect{RoundHalfEven(std::min(FStartPoint.X, FEndPoint.X) * FZoom),
                 RoundHalfEven(std::min(FStartPoint.Y, FEndPoint.Y) * FZoom),
                 RoundHalfEven(std::max(FStartPoint.X, FEndPoint.X) * FZoom),
                 RoundHalfEven(std::max(FStartPoint.Y, FEndPoint.Y) * FZoom)};
}

int32_t TElementItem::InGrips(TPoint Point) const
{
    // The first grip containing the point wins, so where grips overlap on a tiny element the lower
    // index does.
    for (size_t i = 0; i < FGripList.size(); ++i)
        if (FGripList[i].Contains(Point)) return static_cast<int32_t>(i);
    return -1;
}

void TElementItem::SetState(TPoint Point)
{
    const int32_t grip = InGrips(Point);
    // The bound keeps the enum cast within the eight resize states.
    if (grip >= 0 && grip < 8) FState = static_cast<TElementState>(esResizeNW + grip);
    else FState = DrawRect().Contains(Point) ? esSelected : esNone;
}

bool TElementItem::Selected(TPoint Point)
{
    // Grips reach 3 pixels past the rectangle, so a point just outside a corner still selects.
    return DrawRect().Contains(Point) || InGrips(Point) >= 0;
}

TCursor TElementItem::Cursor()
{
    switch (FState) {
        case esSelected: return crSizeAll;
        case esResizeNW:
        case esResizeSE: return crSizeNWSE;
        case esResizeN:
        case esResizeS: return crSizeNS;
        case esResizeNE:
        case esResizeSW: return crSizeNESW;
        case esResizeE:
        case esResizeW: return crSizeWE;
        default: return crDefault;
    }
}

void TElementItem::Move(TPoint PresentDelta, TPoint LastDelta)
{
    // Both deltas count from the start of the drag, so their difference is the step since the last
    // call.
    const int32_t dx = PresentDelta.X - LastDelta.X, dy = PresentDelta.Y - LastDelta.Y;
    switch (FState) {
        case esSelected:
            FStartPoint.X += dx; FStartPoint.Y += dy;
            FEndPoint.X += dx; FEndPoint.Y += dy;
            break;
        // The resize cases take FStartPoint as the top-left corner and FEndPoint as the
        // bottom-right. AdjustPoint restores that order after a drag crosses over.
        case esResizeNW: FStartPoint.X += dx; FStartPoint.Y += dy; break;
        case esResizeN: FStartPoint.Y += dy; break;
        case esResizeNE: FStartPoint.Y += dy; FEndPoint.X += dx; break;
        case esResizeE: FEndPoint.X += dx; break;
        case esResizeSE: FEndPoint.X += dx; FEndPoint.Y += dy; break;
        case esResizeS: FEndPoint.Y += dy; break;
        case esResizeSW: FStartPoint.X += dx; FEndPoint.Y += dy; break;
        case esResizeW: FStartPoint.X += dx; break;
        default: break;
    }
    CalcGrips();
}

void TElementItem::AdjustPoint()
{
    if (FEndPoint.X < FStartPoint.X || FEndPoint.Y < FStartPoint.Y) {
        const TPoint topLeft{std::min(FStartPoint.X, FEndPoint.X), std::min(FStartPoint.Y, FEndPoint.Y)};
        const TPoint bottomRight{std::max(FStartPoint.X, FEndPoint.X), std::max(FStartPoint.Y, FEndPoint.Y)};
        FStartPoint = topLeft;
        FEndPoint = bottomRight;
    }
    CalcGrips();
}

void TElementItem::SetStartPoint(TPoint Value)
{
    FStartPoint = Value;
    CalcGrips();
}

void TElementItem::SetEndPoint(TPoint Value)
{
    FEndPoint = Value;
    CalcGrips();
}

void TElementItem::SetALeft(int32_t Value)
{
    // Moves the element and keeps its width: start.X 10, end.X 40 and Value 50 give 50 and 80.
    FEndPoint.X += Value - FStartPoint.X;
    FStartPoint.X = Value;
    CalcGrips();
}

void TElementItem::SetATop(int32_t Value)
{
    FEndPoint.Y += Value - FStartPoint.Y;
    FStartPoint.Y = Value;
    CalcGrips();
}

void TElementItem::SetAWidth(int32_t Value)
{
    FEndPoint.X = FStartPoint.X + Value;
    CalcGrips();
}

void TElementItem::SetAHeight(int32_t Value)
{
    FEndPoint.Y = FStartPoint.Y + Value;
    CalcGrips();
}

void TElementItem::SetRotate(int32_t Value)
{
    // Only a change of parity swaps the sides. With AWidth() 30 and AHeight() 10, going from 0 to
    // 1 puts the end at start plus (10, 30), while going from 0 to 2 keeps it.
    if ((Value & 1) != (FRotate & 1)) {
        const int32_t width = AWidth(), height = AHeight();
        FEndPoint = TPoint{FStartPoint.X + height, FStartPoint.Y + width};
    }
    FRotate = Value;
    CalcGrips();
}

void TElementItem::SetZoom(double Value)
{
    FZoom = Value;
    CalcGrips();
}

void TElementItem::CopyCanvas(const TCanvas& Src, TCanvas& Dest)
{
    Dest.Brush() = Src.Brush();
    Dest.Pen() = Src.Pen();
    Dest.Font() = Src.Font();
}

void TElementItem::CopyCanvas(const TCanvas& Src, TCanvas& Dest, TCanvas* Tmp)
{
    // Dest's tools are saved into Tmp before Src overwrites them, so Tmp can later put them back.
    if (Tmp) CopyCanvas(Dest, *Tmp);
    CopyCanvas(Src, Dest);
}

void TElementItem::DrawBorder()
{
    if (FOwnerCanvas) FOwnerCanvas->DrawFocusRect(DrawRect());
}

void TElementItem::DrawGrips()
{
    if (!FOwnerCanvas) return;
    const TBrush saved = FOwnerCanvas->Brush();
    FOwnerCanvas->Brush() = TBrush{clGreen, bsSolid};
    for (const TRect& grip : FGripList) FOwnerCanvas->FillRect(grip);
    FOwnerCanvas->Brush().Color = saved.Color;
    FOwnerCanvas->Brush().Style = saved.Style;
}

void TElementItem::BeginPaint()
{
    CopyCanvas(*FCanvas, *FOwnerCanvas, FtmpCanvas.get());
}

void TElementItem::EndPaint()
{
    // Grips are drawn while the item's tools are still on the owner canvas, and only when the item
    // is selected or being resized.
    if (FState != esNone) DrawGrips();
    CopyCanvas(*FtmpCanvas, *FOwnerCanvas);
}

void TElementItem::Paint() {}

}  // namespace scalink
