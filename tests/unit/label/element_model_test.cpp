// The element classes as a designer uses them: position properties, rotation parity, grips and the
// editing operations.
#include "label/label_elements.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// Setting width and height before left and top shows that SetALeft and SetATop shift both corners
// and keep the size, so the end lands at (10 + 30, 5 + 20) = (40, 25).
TEST(ElementModel, PositionPropertiesAndDrawRect)
{
    TRectItem item(nullptr);
    EXPECT_EQ(item.NClassType(), eeRect);
    EXPECT_DOUBLE_EQ(item.Zoom(), 1.0);
    EXPECT_TRUE(item.IsDrawBorder());
    item.SetAWidth(30);
    item.SetAHeight(20);
    item.SetALeft(10);  // moves, keeps the size
    item.SetATop(5);
    EXPECT_EQ(item.StartPoint(), (TPoint{10, 5}));
    EXPECT_EQ(item.EndPoint(), (TPoint{40, 25}));
    EXPECT_EQ(item.AWidth(), 30);

    // The start stays at (10, 5), so the box spans x 2..10 and y 1..5 whichever corner is named
    // first.
    item.SetEndPoint(TPoint{2, 1});  // end above and left of start: DrawRect is normalised
    EXPECT_EQ(item.DrawRect(), (TRect{2, 1, 10, 5}));
    // Zoom scales only what DrawRect reports: 2, 1, 10, 5 times 1.5 give 3, 1.5, 15, 7.5. The
    // stored points keep their unscaled values.
    item.SetZoom(1.5);
    EXPECT_EQ(item.DrawRect(), (TRect{3, 2, 15, 8}));  // 1.5 and 7.5 round to even
    // AdjustPoint reorders the stored corners so the start is the top-left one. This is the
    // unscaled box DrawRect reported before the zoom, unaffected by the zoom of 1.5.
    item.AdjustPoint();
    EXPECT_EQ(item.StartPoint(), (TPoint{2, 1}));
    EXPECT_EQ(item.EndPoint(), (TPoint{10, 5}));
}

TEST(ElementModel, RotationExchangesWidthAndHeightOnParityChange)
{
    // The ellipse starts 40 wide and 20 high. Each SetRotate swaps width and height only when the
    // new angle's parity differs from the current one: 2 to 1 swaps, 1 to 3 and 3 to -1 keep, -1
    // to 4 swaps back, and 4 to 0 keeps. The start point never moves.
    TEllipseItem item(nullptr);
    item.SetStartPoint(TPoint{10, 10});
    item.SetEndPoint(TPoint{50, 30});
    struct Step {
        int32_t Rotate, Width, Height;
    } steps[] = {{2, 40, 20}, {1, 20, 40}, {3, 20, 40}, {-1, 20, 40}, {4, 40, 20}, {0, 40, 20}};
    for (const auto& s : steps) {
        item.SetRotate(s.Rotate);
        EXPECT_EQ(item.StartPoint(), (TPoint{10, 10}));
        EXPECT_EQ(item.AWidth(), s.Width) << s.Rotate;
        EXPECT_EQ(item.AHeight(), s.Height) << s.Rotate;
    }
}

TEST(ElementModel, GripsStatesCursorsAndMoves)
{
    // The box is 21 by 10 dots. Each grip is a 6 by 6 square centred on a corner or side midpoint:
    // grip 0 sits on the north-west corner, grip 1 on the top middle, and grip 3 on the east
    // middle at (31, 15).
    TRectItem item(nullptr);
    item.SetStartPoint(TPoint{10, 10});
    item.SetEndPoint(TPoint{31, 20});
    ASSERT_EQ(item.GripList().size(), 8u);
    EXPECT_EQ(item.GripList()[0], (TRect{7, 7, 13, 13}));
    EXPECT_EQ(item.GripList()[1], (TRect{17, 7, 23, 13}));  // middle of 10 and 31: 20.5 -> 20
    EXPECT_EQ(item.GripList()[3], (TRect{28, 12, 34, 18}));

    struct Probe {
        TPoint At;
        TElementState State;
        TCursor Cursor;
    } probes[] = {{{10, 10}, esResizeNW, crSizeNWSE}, {{20, 9}, esResizeN, crSizeNS},
                  {{31, 10}, esResizeNE, crSizeNESW}, {{33, 15}, esResizeE, crSizeWE},
                  {{31, 20}, esResizeSE, crSizeNWSE}, {{20, 21}, esResizeS, crSizeNS},
                  {{10, 20}, esResizeSW, crSizeNESW}, {{8, 15}, esResizeW, crSizeWE},
                  {{15, 15}, esSelected, crSizeAll},  {{40, 40}, esNone, crDefault},
                  {{14, 19}, esSelected, crSizeAll}};
    // A point inside a grip square takes that grip's resize state and cursor. A point inside the
    // box but off every grip selects for moving. (14, 19) is in the box yet misses the south-west
    // grip (x 7..13) and the south grip (x 17..23); (40, 40) touches nothing.
    for (const auto& p : probes) {
        item.SetState(p.At);
        EXPECT_EQ(item.State(), p.State) << p.At.X << "," << p.At.Y;
        EXPECT_EQ(item.Cursor(), p.Cursor) << p.At.X << "," << p.At.Y;
    }
    EXPECT_FALSE(item.Selected(TPoint{40, 40}));
    EXPECT_TRUE(item.Selected(TPoint{12, 22}));  // inside the south-west grip, outside the box

    // In esResizeNE only the top and right edges follow the drag. The delta (5, 7) - (2, 3) = (3,
    // 4) adds 4 to start.y (10 to 14) and 3 to end.x (31 to 34).
    item.SetElementState(esResizeNE);
    item.Move(TPoint{5, 7}, TPoint{2, 3});  // d = (3, 4): start.y and end.x
    EXPECT_EQ(item.StartPoint(), (TPoint{10, 14}));
    EXPECT_EQ(item.EndPoint(), (TPoint{34, 20}));
    // In esSelected both corners move by the same delta, so the size is kept.
    item.SetElementState(esSelected);
    item.Move(TPoint{1, 1}, TPoint{0, 0});
    EXPECT_EQ(item.StartPoint(), (TPoint{11, 15}));
    EXPECT_EQ(item.EndPoint(), (TPoint{35, 21}));
    EXPECT_EQ(item.GripList()[4], (TRect{32, 18, 38, 24}));  // grips follow
}

TEST(ElementModel, LinesHaveTwoGripsAndAreSelectedNearTheLine)
{
    // The line runs from (40, 10) back to (10, 10) and is 30 long. Selection compares the detour
    // through the point with that length: at (25, 13) each half is about 15.297, summing to 30.59;
    // at (25, 14) each is about 15.524, summing to 31.05. The cut-off lies between these two
    // excesses.
    TLineItem line(nullptr);
    EXPECT_EQ(line.NClassType(), eeLine);
    line.SetStartPoint(TPoint{40, 10});
    line.SetEndPoint(TPoint{10, 10});
    ASSERT_EQ(line.GripList().size(), 2u);
    EXPECT_TRUE(line.Selected(TPoint{25, 10}));
    EXPECT_TRUE(line.Selected(TPoint{25, 13}));   // 3 dots off: the detour is 0.59 longer
    EXPECT_FALSE(line.Selected(TPoint{25, 14}));  // 4 dots off: 1.05 longer
    // The start grip reports esResizeNW with the all-directions cursor, whichever way the line
    // points. (11, 12), two dots from the end point, lands in the end grip and reports esResizeSE.
    line.SetState(TPoint{40, 10});
    EXPECT_EQ(line.State(), esResizeNW);
    EXPECT_EQ(line.Cursor(), crSizeAll);
    line.SetState(TPoint{11, 12});
    EXPECT_EQ(line.State(), esResizeSE);
    line.SetState(TPoint{25, 30});
    EXPECT_EQ(line.Cursor(), crDefault);
    // Unlike the rectangle, the start is not moved to the left end, so it stays at x 40.
    line.AdjustPoint();  // lines keep their direction
    EXPECT_EQ(line.StartPoint(), (TPoint{40, 10}));
}

TEST(ElementModel, PaintRestoresTheOwnerCanvasAndDrawsGripsWhenSelected)
{
    // Before painting, the owner canvas has pen width 7 and a clear green brush. Afterwards both
    // are unchanged. Point (8, 8), inside the grip around (10, 10), reads green, while the top
    // edge at (14, 10) is black.
    TBitmap picture(60, 40);
    TCanvas& owner = picture.Canvas();
    owner.Pen().Width = 7;
    owner.Brush() = TBrush{clGreen, bsClear};
    TRectItem item(&owner);
    item.SetStartPoint(TPoint{10, 10});
    item.SetEndPoint(TPoint{30, 30});
    item.SetElementState(esSelected);
    item.Paint();
    EXPECT_EQ(owner.Pen().Width, 7);
    EXPECT_EQ(owner.Brush().Style, bsClear);
    EXPECT_EQ(picture.Pixel(8, 8), clGreen);  // inside the north-west grip
    EXPECT_EQ(picture.Pixel(14, 10), clBlack);
}

TEST(ElementModel, ImageItemKeepsACopyAndInsetsItsRectangle)
{
    // ImageRect is the item's box inset by two dots on each side: (10, 10)-(30, 20) becomes (12,
    // 12)-(28, 18). SetImageBmp keeps its own copy, so the pixel set in the source afterwards at
    // (0, 0) stays white in the item.
    TImageItem item(nullptr);
    EXPECT_EQ(item.NClassType(), eeNone);
    item.SetStartPoint(TPoint{10, 10});
    item.SetEndPoint(TPoint{30, 20});
    EXPECT_EQ(item.ImageRect(), (TRect{12, 12, 28, 18}));
    TBitmap source(3, 3);
    source.SetPixel(1, 1, clBlack);
    item.SetImageBmp(source);
    source.SetPixel(0, 0, clBlack);
    EXPECT_EQ(item.ImageBmp().Pixel(1, 1), clBlack);
    EXPECT_EQ(item.ImageBmp().Pixel(0, 0), clWhite);

    // A new text item shows "Text", has a clear brush, and formats left-aligned, single-line and
    // vertically centred.
    TTextItem text(nullptr);
    EXPECT_EQ(text.Text(), u"Text");
    EXPECT_EQ(text.Canvas().Brush().Style, bsClear);
    EXPECT_EQ(text.TextFormat(), tfLeft | tfSingleLine | tfVerticalCenter);
}

}  // namespace
}  // namespace scalink
