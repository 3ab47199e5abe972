// Background rows painted on a picture: exact geometry with one-dot pens, the text frame, rotations,
// pictures, and rows that are broken in every way a file can break them.
#include "label/image_data.h"
#include "label/label_picture.h"
#include "label/label_row_error.h"
#include "label/row_renderer.h"
#include "label_test_support.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

using test::BlackPixels;
using test::InkBox;
using test::IsBlack;
using test::LabelRowFixture;
using Cells = std::map<std::u16string, std::u16string>;

// Paints one background row built from the given cells onto a new picture, 80 x 64 dots unless
// sized otherwise; the geometry in these tests reads 8 dots per millimetre, so X 1 lands on dot 8.
TBitmap Paint(const Cells& cells, int32_t width = 80, int32_t height = 64)
{
    TBitmap picture(width, height);
    LabelRowFixture row(cells);
    PaintBackgroundRow(row.Row(), picture.Canvas());
    return picture;
}

// Right and Bottom both belong to the outline, so TRect{8, 8, 24, 20} yields a 17 x 13 border;
// rows run top to bottom so the vector compares directly with BlackPixels.
std::vector<TPoint> RectOutline(const TRect& R)  // corners included, in row order
{
    std::vector<TPoint> pixels;
    for (int32_t y = R.Top; y <= R.Bottom; ++y)
        for (int32_t x = R.Left; x <= R.Right; ++x)
            if (y == R.Top || y == R.Bottom || x == R.Left || x == R.Right) pixels.push_back(TPoint{x, y});
    return pixels;
}

TEST(RowRenderer, LineLeavesOutItsEndPixelWithTheDefaultPen)
{
    // Width 2 mm from X 1 ends at dot 24, yet the line stops at 23: the end point is left out,
    // unlike the rectangle outline, which includes its far corner.
    const TBitmap picture = Paint({{u"ElementType2", u"2"}, {u"X", u"1"}, {u"Y", u"1"}, {u"Width", u"2"}});
    std::vector<TPoint> expected;
    for (int32_t x = 8; x < 24; ++x) expected.push_back(TPoint{x, 8});
    EXPECT_EQ(BlackPixels(picture), expected);  // PenWidth absent: one dot

    const TBitmap wide = Paint({{u"ElementType2", u"2"}, {u"X", u"1"}, {u"Y", u"1"}, {u"Width", u"2"}, {u"PenWidth", u"3"}});
    // A pen of 3 makes the line three dots thick, checked through the height of the ink alone.
    EXPECT_EQ(InkBox(wide).Height(), 3);
}

TEST(RowRenderer, RectangleIsAnOutlineThroughItsCorners)
{
    // Height 1.5 mm is 12 dots, so the box spans dots 8 to 24 across and 8 to 20 down.
    const TBitmap picture =
        Paint({{u"ElementType2", u"3"}, {u"X", u"1"}, {u"Y", u"1"}, {u"Width", u"2"}, {u"Height", u"1.5"}});
    EXPECT_EQ(BlackPixels(picture), RectOutline(TRect{8, 8, 24, 20}));
}

TEST(RowRenderer, RectangleAlongTheBorderKeepsEveryDotOfTheDesign)
{
    // A 10.25 x 10.75 mm label is 82 x 86 dots: 7052 pixels, the last four beyond the last whole byte.
    const TBitmap picture = Paint(
        {{u"ElementType2", u"3"}, {u"X", u"0"}, {u"Y", u"0"}, {u"Width", u"10.125"}, {u"Height", u"10.625"}}, 82, 86);
    // Width 10.125 mm from X 0 reaches dot 81 and height 10.625 mm reaches dot 85, so the outline
    // lies exactly on the picture's last column and last row.
    const std::vector<TPoint> outline = RectOutline(TRect{0, 0, 81, 85});
    EXPECT_EQ(BlackPixels(picture), outline);
    // Turning the picture monochrome keeps every outline dot.
    EXPECT_EQ(BlackPixels(MonochromeLabelPicture(picture)), outline);
    // The scale receives 881 bytes: (78..81, 85) are not among them.
    const TMyBytes packed = PackLabelPicture(picture);
    // Pixels are packed eight to a byte in row order: 7052 / 8 leaves 881 whole bytes for pixels 0
    // to 7047, and pixel 7048 is 85 x 82 + 78, so the cut begins at (78, 85).
    ASSERT_EQ(packed.size(), 881u);
    // The last byte holds eight black pixels of the bottom row, so a black dot is a set bit.
    EXPECT_EQ(packed.back(), 0xFF);  // (70..77, 85)
    std::vector<TPoint> printed = outline;
    std::erase_if(printed, [](const TPoint& p) { return p.Y == 85 && p.X >= 78; });
    // Unpacked at 82 x 86, the four dots that were never sent come back white.
    EXPECT_EQ(BlackPixels(UnpackLabelPicture(packed, 82, 86)), printed);
}

TEST(RowRenderer, EllipseIsInsetByOneDot)
{
    // The 4 x 2 mm box is dots 8 to 40 across and 8 to 24 down.
    const TBitmap picture =
        Paint({{u"ElementType2", u"4"}, {u"X", u"1"}, {u"Y", u"1"}, {u"Width", u"4"}, {u"Height", u"2"}});
    EXPECT_EQ(InkBox(picture), (TRect{9, 9, 39, 23}));
    // The centre (24, 16) stays white: only the outline is drawn.
    EXPECT_FALSE(IsBlack(picture, 24, 16));
}

TEST(RowRenderer, ImageIsStretchedIntoTheRectangleInsetByTwo)
{
    const std::u16string image = test::ImageDataHex(2, 2, {0x90});  // bits 1001: two black corners
    // With no X or Y the box sits at the corner; 1 x 1 mm is 8 x 8 dots, two dots in from each
    // side leaves 4 x 4, so each image pixel becomes a 2 x 2 block.
    const TBitmap picture = Paint({{u"ElementType2", u"5"}, {u"Width", u"1"}, {u"Height", u"1"}, {u"ImageData", image}});
    std::vector<TPoint> expected;
    // Black wherever both coordinates fall in the same half: the top-left and bottom-right blocks.
    for (int32_t y = 2; y < 6; ++y)
        for (int32_t x = 2; x < 6; ++x)
            if ((x < 4) == (y < 4)) expected.push_back(TPoint{x, y});
    EXPECT_EQ(BlackPixels(picture), expected);
}

TEST(RowRenderer, ImageBitsRunOnAcrossRowsAndMissingBitsAreWhite)
{
    TBitmap decoded;
    // Bits fill row after row, so the eighth bit reaches (1, 2); decoding still succeeds although
    // (2, 2) has no bit.
    ASSERT_TRUE(DecodeImageData(test::ImageDataHex(3, 3, {0xFF}), decoded));  // 8 of 9 bits
    EXPECT_EQ(decoded.Width(), 3);
    EXPECT_EQ(BlackPixels(decoded).size(), 8u);
    EXPECT_FALSE(IsBlack(decoded, 2, 2));
}

TEST(RowRenderer, TextFrameIsOpaque)
{
    TBitmap picture(80, 64);
    LabelRowFixture line({{u"ElementType2", u"2"}, {u"Y", u"2"}, {u"Width", u"10"}});
    // The line at Y 2 is drawn first, across all 80 dots of row 16.
    PaintBackgroundRow(line.Row(), picture.Canvas());
    LabelRowFixture text({{u"ElementType2", u"1"}, {u"X", u"1"}, {u"Y", u"1"}, {u"Width", u"3"}, {u"Height", u"3"}, {u"Text", u""}});
    // The frame with empty text is filled white over dots 8 to 31 in both directions, wiping the
    // middle of the line, so a frame is filled even when it holds no text.
    PaintBackgroundRow(text.Row(), picture.Canvas());
    std::vector<TPoint> expected;
    // Only the parts of the line left and right of the frame stay black.
    for (int32_t x = 0; x < 80; ++x)
        if (x < 8 || x >= 32) expected.push_back(TPoint{x, 16});
    EXPECT_EQ(BlackPixels(picture), expected);
}

TEST(RowRenderer, RotatedTextFrameLandsWhereThePixelMappingPutsIt)
{
    // X 1, Y 2, Width 3, Height 2 mm: R = (8, 16)-(32, 32); the frame is white on a black picture.
    struct Case {
        const char16_t* Rotate;
        TRect White;
    } cases[] = {{u"0", {8, 16, 32, 32}}, {u"1", {9, 16, 33, 32}}, {u"2", {9, 17, 33, 33}}, {u"3", {8, 17, 32, 33}},
                 {u"4", {}},              {u"-1", {}}};
    // Rotations 1 to 3 shift the 24 x 16 white area by one dot right, down or both compared with
    // rotation 0; rotations 4 and -1 leave the black picture with no white at all.
    for (const auto& c : cases) {
        TBitmap picture(48, 48);
        // Filling black first makes the frame's white fill the only non-black area.
        picture.Fill(clBlack);
        LabelRowFixture row({{u"ElementType2", u"1"}, {u"X", u"1"}, {u"Y", u"2"}, {u"Width", u"3"}, {u"Height", u"2"},
                             {u"Text", u""}, {u"CustomRotate", c.Rotate}});
        PaintBackgroundRow(row.Row(), picture.Canvas());
        // Every pixel is checked both ways: white inside the expected rectangle and not white
        // anywhere else.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
                ASSERT_EQ(picture.Pixel(x, y) == clWhite, c.White.Contains(TPoint{x, y}))
                    << "rotation " << std::u16string(c.Rotate).size() << " at " << x << "," << y;
    }
}

TEST(RowRenderer, RotationOneKeepsTheTextBoxButTurnsOtherKinds)
{
    TBitmap picture(100, 100);
    const Cells common{{u"X", u"1"}, {u"Y", u"2"}, {u"Width", u"5"}, {u"Height", u"2"}, {u"CustomRotate", u"1"}};
    Cells text = common, rect = common;
    text[u"ElementType2"] = u"1";
    rect[u"ElementType2"] = u"3";
    LabelRowFixture textRow(text), rectRow(rect);
    // PrepareBackgroundElement yields the element before painting, so its rectangle and rotation
    // can be read without drawing.
    auto textElement = PrepareBackgroundElement(textRow.Row(), picture.Canvas());
    // Width 5 and Height 2 mm are 40 x 16 dots; the text element keeps that box and carries
    // rotation 1 for its glyphs.
    EXPECT_EQ(textElement->DrawRect(), (TRect{8, 16, 48, 32}));
    EXPECT_EQ(textElement->Rotate(), 1);
    auto rectElement = PrepareBackgroundElement(rectRow.Row(), picture.Canvas());
    // The rectangle swaps its sides instead: 16 dots wide and 40 high from the same top-left
    // corner.
    EXPECT_EQ(rectElement->DrawRect(), (TRect{8, 16, 24, 56}));
    // Only this element is painted, so its outline is the only ink.
    rectElement->Paint();
    EXPECT_EQ(BlackPixels(picture), RectOutline(TRect{8, 16, 24, 56}));
}

TEST(RowRenderer, TurnedTextStartsAtTheTurnedTop)
{
    // Text is laid out from the frame's top-left; turned, that corner lies right (1), bottom (2), left (3).
    auto inkCentre = [](const char16_t* rotate) {
        // Centre of the ink box of "HI" in an 8 x 8 mm frame, which fills the 64 dots of the
        // default picture's height.
        const TBitmap picture = Paint({{u"ElementType2", u"1"}, {u"Width", u"8"}, {u"Height", u"8"}, {u"Text", u"HI"},
                                       {u"CustomFont_Size", u"10"}, {u"CustomRotate", rotate}});
        const TRect box = InkBox(picture);
        return TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    };
    const TPoint upright = inkCentre(u"0"), one = inkCentre(u"1"), two = inkCentre(u"2"), three = inkCentre(u"3");
    // The thresholds 20 and 44 split the 64-dot frame into a near and a far part: upright ink
    // stays high, and each turn moves it right, down or left.
    EXPECT_LT(upright.Y, 20);
    EXPECT_GT(one.X, 44);
    EXPECT_GT(two.Y, 44);
    EXPECT_LT(three.X, 20);
}

TEST(RowRenderer, VerticalTextPutsEachCharacterOnItsOwnLine)
{
    // Counts bands of inked rows, a band starting wherever an inked row follows a blank one.
    auto bands = [](const char16_t* vertical) {
        const TBitmap picture = Paint({{u"ElementType2", u"1"}, {u"Width", u"9"}, {u"Height", u"8"}, {u"Text", u"HH"},
                                       {u"CustomFont_Size", u"10"}, {u"CustomFont_Quality", u"3"}, {u"ShuPaiWenZi", vertical}});
        int count = 0;
        bool previous = false;
        for (int32_t y = 0; y < picture.Height(); ++y) {
            bool ink = false;
            for (int32_t x = 0; x < picture.Width(); ++x) ink = ink || IsBlack(picture, x, y);
            count += ink && !previous;
            previous = ink;
        }
        return count;
    };
    // ShuPaiWenZi "0" keeps "HH" on one line; "1" stacks the two characters with blank rows
    // between them.
    EXPECT_EQ(bands(u"0"), 1);
    EXPECT_EQ(bands(u"1"), 2);
}

TEST(RowRenderer, FontStyleAndQualityReachTheGlyphs)
{
    // HAMBURG at size 14 and quality 3, with each case overriding or adding cells.
    auto draw = [](const Cells& extra) {
        Cells cells{{u"ElementType2", u"1"}, {u"Width", u"10"}, {u"Height", u"8"}, {u"Text", u"HAMBURG"},
                    {u"CustomFont_Size", u"14"}, {u"CustomFont_Quality", u"3"}};
        for (const auto& [k, v] : extra) cells[k] = v;
        return Paint(cells);
    };
    // Counts pixels that are neither pure white nor pure black, which only smoothed edges produce.
    auto greys = [](const TBitmap& p) {
        int n = 0;
        for (int32_t y = 0; y < p.Height(); ++y)
            for (int32_t x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) != clWhite && p.Pixel(x, y) != clBlack;
        return n;
    };
    const TBitmap plain = draw({});
    EXPECT_EQ(greys(plain), 0);  // quality 3: no antialiasing
    EXPECT_GT(greys(draw({{u"CustomFont_Quality", u"4"}})), 0);
    // Bold must add more than a quarter again as much ink.
    EXPECT_GT(BlackPixels(draw({{u"CustomFont_Style_Bold", u"true"}})).size(), BlackPixels(plain).size() * 5 / 4);
    EXPECT_GT(InkBox(draw({{u"CustomFont_Style_Underlines", u"1"}})).Bottom, InkBox(plain).Bottom);
    // Underline "1" and strike-out "TRUE" are read as true, like "true" for bold.
    EXPECT_GT(BlackPixels(draw({{u"CustomFont_Style_StrikeOut", u"TRUE"}})).size(), BlackPixels(plain).size());
    // Orientation -450 slants the run of text, so its ink box is taller than the flat one.
    EXPECT_GT(InkBox(draw({{u"CustomFont_Orientation", u"-450"}})).Height(), InkBox(plain).Height());
    // An unknown face name draws exactly as much ink as the default, so the row is kept.
    EXPECT_EQ(BlackPixels(draw({{u"CustomFont_Name", u"Nonexistent Face"}})).size(), BlackPixels(plain).size());
}

TEST(RowRenderer, MissingAndBrokenCellsTakeTheColumnDefaults)
{
    // An empty, non-numeric or -1 kind paints nothing and raises nothing, whereas the kinds in the
    // next test throw.
    for (const char16_t* kind : {u"", u"x", u"-1"}) {
        LabelRowFixture row({{u"ElementType2", kind}, {u"X", u"1"}, {u"Width", u"5"}, {u"Height", u"5"}});
        TBitmap picture(80, 64);
        EXPECT_NO_THROW(PaintBackgroundRow(row.Row(), picture.Canvas()));
        EXPECT_TRUE(BlackPixels(picture).empty());
    }
    // Junk positions read as 0; the rectangle of width 2 mm starts at the corner.
    const TBitmap picture = Paint({{u"ElementType2", u"3"}, {u"X", u"abc"}, {u"Y", u""}, {u"Width", u"2"},
                                   {u"Height", u"1"}, {u"PenWidth", u"wide"}, {u"CustomRotate", u"1.5"}});
    // Width 2 and Height 1 mm give 16 x 8 dots from (0, 0); PenWidth "wide" leaves a one-dot pen
    // and CustomRotate "1.5" leaves the sides unswapped, unlike rotation 1.
    EXPECT_EQ(BlackPixels(picture), RectOutline(TRect{0, 0, 16, 8}));
    LabelRowFixture empty(Cells{});
    TBitmap blank(10, 10);
    // A row with no cells at all also paints without throwing.
    EXPECT_NO_THROW(PaintBackgroundRow(empty.Row(), blank.Canvas()));
}

TEST(RowRenderer, UnknownKindsFail)
{
    // Kinds 1 to 5 are drawn and -1 paints nothing; 0, 6, 200 and -2 each raise ELabelRowError.
    for (const char16_t* kind : {u"0", u"6", u"200", u"-2"}) {
        LabelRowFixture row(Cells{{u"ElementType2", std::u16string(kind)}});
        TBitmap picture(10, 10);
        EXPECT_THROW(PaintBackgroundRow(row.Row(), picture.Canvas()), ELabelRowError);
    }
}

TEST(RowRenderer, BrokenImageDataDropsTheRowOrPaintsNothing)
{
    const std::u16string valid = test::ImageDataHex(2, 2, {0x90});
    // The same 2 x 2 image as valid, compressed by hand so that the last three compressed bytes
    // can be cut off.
    TMyBytes truncated = test::Compress({2, 0, 0, 0, 2, 0, 0, 0, 0x90});
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* What;
        std::u16string Data;
        // True when the row must raise ELabelRowError; false when it must paint nothing and raise
        // nothing.
        bool Fails;
    } cases[] = {
        {"empty", u"", false},
        {"odd length", valid.substr(1), false},
        {"not hexadecimal", u"ZZ" + valid.substr(2), true},
        {"not zlib", u"00112233445566778899", true},
        {"truncated stream", test::ToHex(truncated), true},
        {"header cut short", test::ToHex(test::Compress({2, 0, 0, 0})), true},
        {"zero width", test::ImageDataHex(0, 5, {0xFF}), false},
        {"negative height", test::ImageDataHex(2, -1, {0xFF}), true},
        {"wider than a label", test::ImageDataHex(70000, 1, {0xFF}), true},
        {"too many pixels", test::ImageDataHex(65535, 65535, {0xFF}), true},
        {"inflates beyond the cap", test::ToHex(test::Compress(TMyBytes(kMaxImageDataBytes + 1000, 0))), true},
    };
    // Empty data, an odd hex length and zero width draw nothing; each other broken form drops the
    // row with an exception.
    for (const auto& c : cases) {
        LabelRowFixture row({{u"ElementType2", u"5"}, {u"Width", u"1"}, {u"Height", u"1"}, {u"ImageData", c.Data}});
        TBitmap picture(10, 10);
        if (c.Fails) {
            EXPECT_THROW(PaintBackgroundRow(row.Row(), picture.Canvas()), ELabelRowError) << c.What;
        } else {
            EXPECT_NO_THROW(PaintBackgroundRow(row.Row(), picture.Canvas())) << c.What;
            EXPECT_TRUE(BlackPixels(picture).empty()) << c.What;
        }
    }
}

TEST(RowRenderer, ElementsFarOutsideOrHugeStayInsideThePicture)
{
    // Positions and sizes from -1e12 to 2e12, a pen of two billion and a font size of two billion
    // must neither crash nor resize the picture.
    const Cells cases[] = {
        {{u"ElementType2", u"1"}, {u"X", u"-1e9"}, {u"Width", u"1e9"}, {u"Height", u"1e9"}, {u"Text", u"x"}},
        {{u"ElementType2", u"3"}, {u"X", u"-1e12"}, {u"Y", u"-3"}, {u"Width", u"2e12"}, {u"Height", u"1e12"}},
        {{u"ElementType2", u"4"}, {u"X", u"-100000"}, {u"Width", u"200000"}, {u"Height", u"4"}, {u"PenWidth", u"2000000000"}},
        {{u"ElementType2", u"1"}, {u"X", u"5"}, {u"Y", u"5"}, {u"Width", u"4"}, {u"Height", u"4"}, {u"Text", u"big"},
         {u"CustomFont_Size", u"2000000000"}},
        {{u"ElementType2", u"1"}, {u"X", u"1000"}, {u"Width", u"10"}, {u"Height", u"5"}, {u"Text", u"far"}},
    };
    for (const auto& cells : cases) {
        LabelRowFixture row(cells);
        TBitmap picture(80, 64);
        // Only std::length_error is caught here, so any other exception fails the test.
        try {
            PaintBackgroundRow(row.Row(), picture.Canvas());
        } catch (const std::length_error&) {
            // a text frame larger than any label picture: the row is dropped
        }
        // The picture keeps its 80-dot width whatever the row asked for.
        EXPECT_EQ(picture.Width(), 80);
    }
}

}  // namespace
}  // namespace scalink
