// The canvas: exact one-dot lines, turned and stretched copies, arcs, and text through Pango.
#include "label/bitmap.h"
#include "label/canvas.h"
#include "label_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace scalink {
namespace {

using test::BlackPixels;
using test::InkBox;

// LineTo draws from the pen up to, but not including, the end point, whichever way the line runs:
// 6,3 to 2,3 draws x = 6 down to 3. A zero-length line draws nothing, and a start far off the
// picture is clipped at its edge.
TEST(Canvas, OneDotLinesLeaveOutTheirLastPixel)
{
    struct Case {
        TPoint From, To;
        std::vector<TPoint> Pixels;
    } cases[] = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},
        {{-100, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},  // clipped at the picture's edge
    };
    for (const auto& c : cases) {
        TBitmap picture(10, 8);
        picture.Canvas().MoveTo(c.From.X, c.From.Y);
        picture.Canvas().LineTo(c.To.X, c.To.Y);
        auto pixels = BlackPixels(picture);
        EXPECT_EQ(pixels, c.Pixels) << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
        // The pen ends at the target even when nothing was drawn.
        EXPECT_EQ(picture.Canvas().PenPos(), c.To);
    }
}

// Coordinates near plus or minus two billion must be clipped before any stepping and must not
// overflow. Only pixels inside the 20 x 20 picture get ink.
TEST(Canvas, FarAwayAndHugeGeometryDrawsOnlyWhatIsInside)
{
    TBitmap picture(20, 20);
    TCanvas& canvas = picture.Canvas();
    canvas.MoveTo(-2'000'000'000, 10);
    canvas.LineTo(2'000'000'000, 10);  // one row, clipped, without walking four billion steps
    EXPECT_EQ(BlackPixels(picture).size(), 20u);
    canvas.MoveTo(-2'000'000'000, -2'000'000'000);
    canvas.LineTo(2'000'000'000, 2'000'000'000);  // one dot wide: the diagonal through the picture
    for (int32_t i = 0; i < 20; ++i) EXPECT_TRUE(test::IsBlack(picture, i, i)) << i;
    canvas.Pen().Width = 5;
    canvas.MoveTo(-2'000'000'000, -2'000'000'000);
    canvas.LineTo(2'000'000'000, 2'000'000'000);
    canvas.Arc(-2'000'000'000, -5, 2'000'000'000, 5, 0, 0, 0, 0);
    // A pen one billion dots wide on a short line outside the picture must still leave all ink
    // inside the picture's bounds.
    canvas.Pen().Width = 1'000'000'000;
    canvas.MoveTo(50, 50);
    canvas.LineTo(60, 60);
    EXPECT_EQ(InkBox(picture), (TRect{0, 0, 20, 20}));
}

// A 3-dot pen along y = 10 covers rows 9 to 11; InkBox's Bottom is exclusive, hence 12.
TEST(Canvas, WidePenIsCentredOnTheLine)
{
    TBitmap picture(20, 20);
    picture.Canvas().Pen().Width = 3;
    picture.Canvas().MoveTo(5, 10);
    picture.Canvas().LineTo(15, 10);
    const TRect box = InkBox(picture);
    EXPECT_EQ(box.Top, 9);
    EXPECT_EQ(box.Bottom, 12);
    EXPECT_LE(box.Left, 5);
    EXPECT_GE(box.Right, 15);
}

// For the black pixel i = 2, j = 0 with L = 4, T = 5: turn 0 lands on (6,5), turn 1 on (4+2-0,
// 5+2) = (6,7), turn 2 on (4+3-2, 5+2-0) = (5,7), and turn 3 on (4+0, 5+3-2) = (4,6). Only the
// rectangle's top-left corner matters here; its size of 99 does not limit the copy.
TEST(Canvas, TurnedCopyFollowsThePixelMapping)
{
    // A 3 x 2 picture with one black pixel at (i, j) = (2, 0).
    TBitmap frame(3, 2);
    frame.SetPixel(2, 0, clBlack);
    const int32_t L = 4, T = 5, w = 3, h = 2, i = 2, j = 0;
    struct Case {
        int32_t Rotation;
        TPoint Lands;
    } cases[] = {{0, {L + i, T + j}}, {1, {L + h - j, T + i}}, {2, {L + w - i, T + h - j}}, {3, {L + j, T + w - i}}};
    for (const auto& c : cases) {
        TBitmap picture(12, 12);
        // Green background, so the frame's copied white pixels can be counted apart from pixels
        // the copy never touched.
        picture.Fill(clGreen);
        picture.Canvas().DrawTurned(TRect{L, T, L + 99, T + 99}, c.Rotation, frame);
        EXPECT_EQ(BlackPixels(picture), (std::vector<TPoint>{c.Lands})) << c.Rotation;
        int white = 0;
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x) white += picture.Pixel(x, y) == clWhite;
        EXPECT_EQ(white, w * h - 1) << c.Rotation;  // the whole frame is copied, white included
    }
    // Turn values outside 0 to 3 draw nothing.
    TBitmap untouched(12, 12);
    untouched.Canvas().DrawTurned(TRect{L, T, L, T}, 4, frame);
    untouched.Canvas().DrawTurned(TRect{L, T, L, T}, -1, frame);
    EXPECT_TRUE(BlackPixels(untouched).empty());
}

// A 2 x 2 source stretched into 4 x 4 makes each source pixel a 2 x 2 block. The black pixels at
// (0,0) and (1,1) fill the top-left and bottom-right quarters, which is what (x < 4) == (y < 4)
// selects.
TEST(Canvas, StretchTakesTheNearestPixel)
{
    TBitmap source(2, 2);
    source.SetPixel(0, 0, clBlack);
    source.SetPixel(1, 1, clBlack);
    TBitmap picture(10, 10);
    picture.Canvas().StretchDraw(TRect{2, 2, 6, 6}, source);
    std::vector<TPoint> expected;
    for (int32_t y = 2; y < 6; ++y)
        for (int32_t x = 2; x < 6; ++x)
            if ((x < 4) == (y < 4)) expected.push_back(TPoint{x, y});
    EXPECT_EQ(BlackPixels(picture), expected);
}

// Equal start and end points on the left edge draw the whole ellipse. Its ink box equals the
// bounding box exactly, with Right and Bottom exclusive.
TEST(Canvas, ArcOfAWholeEllipseTouchesItsBoxInside)
{
    TBitmap picture(40, 30);
    picture.Canvas().Arc(5, 4, 35, 24, 5, 14, 5, 14);
    EXPECT_EQ(InkBox(picture), (TRect{5, 4, 35, 24}));
    EXPECT_FALSE(test::IsBlack(picture, 20, 14));  // outline only
}

TEST(Canvas, WholeEllipseWithAPenWiderThanThePictureCoversIt)
{
    struct Case {
        TRect box;
        int32_t pen;
        bool covers;
    };
    const Case cases[] = {
        {{5, 4, 35, 24}, 6, false},              // a ring: its middle stays white
        {{5, 4, 35, 24}, 200, true},
        {{-100000, 0, 100000, 4}, 60000, true},  // far wider than the picture, and the pen wider still
        {{-100000, 0, 100000, 4}, 2'000'000'000, true},
        {{1000, 1000, 1100, 1100}, 400, false},  // wide, but too far away to reach the picture
    };
    for (const Case& c : cases) {
        TBitmap picture(40, 30);
        picture.Canvas().Pen().Width = c.pen;
        // The start and end point is the middle of the box's left edge, so each case draws a whole
        // ellipse.
        const int32_t midY = (c.box.Top + c.box.Bottom) / 2;
        picture.Canvas().Arc(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom, c.box.Left, midY, c.box.Left, midY);
        // The picture counts as covered only when all 40 x 30 = 1200 pixels are black.
        EXPECT_EQ(BlackPixels(picture).size() == 40u * 30u, c.covers) << c.pen;
    }
}

TEST(Canvas, TextUsesTheFontSizeAndFallsBackForMissingFaces)
{
    // Measures the ink height of "HHHH" drawn with the given face and size.
    auto inkHeight = [](const std::u16string& face, int32_t points) {
        TBitmap picture(400, 200);
        TFont& font = picture.Canvas().Font();
        font.Name = face;
        font.Size = points;
        // Antialiasing is off, so soft edge pixels cannot change the ink box between runs.
        font.Quality = fqNonAntialiased;
        picture.Canvas().Brush().Style = bsClear;
        picture.Canvas().DrawText(u"HHHH", TRect{0, 0, 400, 200});
        return InkBox(picture).Height();
    };
    const int32_t small = inkHeight(u"DejaVu Sans", 12), large = inkHeight(u"DejaVu Sans", 36);
    EXPECT_GT(small, 8);
    // 36 points should be three times as tall as 12 points, within 3 dots for rounding.
    EXPECT_NEAR(large, 3 * small, 3);
    EXPECT_EQ(inkHeight(u"No Such Face Anywhere", 12), small);  // falls back to DejaVu Sans
    EXPECT_EQ(inkHeight(u"", 0), small);                        // size 0: 12 points
}

// The named face need not be installed; the text must still come out as real glyphs, wider than 80
// dots in all.
TEST(Canvas, CjkTextFindsAFont)
{
    TBitmap picture(200, 60);
    picture.Canvas().Font().Name = u"宋体";
    picture.Canvas().Font().Size = 20;
    picture.Canvas().DrawText(u"新鲜苹果", TRect{0, 0, 200, 60});
    const TRect box = InkBox(picture);
    EXPECT_GT(box.Width(), 80);  // four full-width characters, not four missing-glyph boxes
    EXPECT_GT(BlackPixels(picture).size(), 200u);
}

TEST(Canvas, TextWrapsAndHidesACutOffLastLine)
{
    // Counts bands of rows that hold any non-white pixel, which gives one band for each drawn line
    // of text.
    auto lines = [](const std::u16string& text, int32_t width, int32_t height) {
        TBitmap picture(width, height);
        picture.Canvas().Font().Size = 12;
        picture.Canvas().Font().Quality = fqNonAntialiased;
        picture.Canvas().DrawText(text, TRect{0, 0, width, height});
        int bands = 0;
        bool inInk = false;
        for (int32_t y = 0; y < height; ++y) {
            bool ink = false;
            for (int32_t x = 0; x < width && !ink; ++x) ink = picture.Pixel(x, y) != clWhite;
            if (ink && !inInk) ++bands;
            inInk = ink;
        }
        return bands;
    };
    EXPECT_EQ(lines(u"HHH HHH HHH", 400, 100), 1);
    // At 50 dots wide, the three words wrap onto three lines. CR, CRLF and LF each break a line,
    // giving four bands.
    EXPECT_EQ(lines(u"HHH HHH HHH", 50, 100), 3);
    EXPECT_EQ(lines(u"HH\rHH\r\nHH\nHH", 400, 100), 4);
    EXPECT_EQ(lines(u"HHH HHH HHH", 50, 30), 1);  // the second line would be cut: left out
    EXPECT_EQ(lines(u"HHH", 400, 8), 1);          // a single line is shown even when cut
}

// Two threads draw the same text five times each; each keeps the count from its last round. Equal
// counts mean rendering on one thread does not disturb the other.
TEST(Canvas, TextOnSeveralThreadsAtOnce)
{
    auto draw = [](int32_t* ink) {
        for (int round = 0; round < 5; ++round) {
            TBitmap picture(300, 60);
            picture.Canvas().Font().Size = 14;
            picture.Canvas().DrawText(u"Price 3.49 价格", TRect{0, 0, 300, 60});
            *ink = static_cast<int32_t>(BlackPixels(picture).size());
        }
    };
    int32_t a = 0, b = 0;
    std::thread t1(draw, &a), t2(draw, &b);
    t1.join();
    t2.join();
    EXPECT_GT(a, 100);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace scalink
