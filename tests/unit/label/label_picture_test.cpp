// The label picture of a whole label definition file, its monochrome packing, and the PNG preview.
#include "label/label_picture.h"
#include "label/label_preview.h"
#include "label/packed_label_file.h"
#include "label_test_support.h"
#include "support/stream.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

using test::BlackPixels;
using test::InkBox;

// Rows give their cells in this column order. For example, "200\t3\t1\t1\t2\t1" is ElementType1
// 200, ElementType2 3, X 1, Y 1, Width 2, Height 1.
const std::u16string kHeader =
    u"ElementType1\tElementType2\tX\tY\tWidth\tHeight\tLableNo\tText\tImageData\tPenWidth";

// The lines are written as UTF-8 with a byte-order mark and CR LF ends, then painted with code
// page 65001, which is UTF-8.
std::unique_ptr<TLabelPicturePainter> PaintText(const std::vector<std::u16string>& lines)
{
    TMemoryStream stream;
    const std::string text = test::LabelFileText(lines);
    stream.Write(text.data(), static_cast<int64_t>(text.size()));
    return PaintLabelDefinition(&stream, 65001);
}

TEST(LabelPicture, DefaultSizeWithoutALabelRow)
{
    // With no label row the picture is 448 by 320 dots (56 by 40 mm at 8 dots per millimetre) and
    // LabelNo defaults to 1. The rectangle at 1 mm, 2 by 1 mm, inks x 8..24 and y 8..16.
    auto painter = PaintText({kHeader, u"200\t3\t1\t1\t2\t1"});
    EXPECT_EQ(painter->Picture().Width(), 448);
    EXPECT_EQ(painter->Picture().Height(), 320);
    EXPECT_EQ(painter->LabelNo(), 1);
    EXPECT_EQ(InkBox(painter->Picture()), (TRect{8, 8, 25, 17}));
}

TEST(LabelPicture, LabelRowSizesTheLabelAndErasesWhatCameBefore)
{
    // The label row (ElementType1 0) sets 40 by 30 mm, which is 320 by 240 dots, sets LabelNo to 2
    // and wipes the rectangle painted before it. The line row after it (ElementType2 2) at Y 2 mm
    // and 1 mm long inks x 0..7 at y 16. The row holding only "7" adds no ink.
    auto painter = PaintText({kHeader, u"200\t3\t1\t1\t2\t1", u"0\t\t0\t0\t40\t30\t2", u"200\t2\t0\t2\t1\t0",
                              u"1\t2\t0\t3\t1\t0", u"7"});
    const TBitmap& picture = painter->Picture();
    EXPECT_EQ(picture.Width(), 320);
    EXPECT_EQ(picture.Height(), 240);
    EXPECT_EQ(painter->LabelNo(), 2);
    // Only the line after the label row is left; the device element (ElementType1 1) is not drawn.
    std::vector<TPoint> line;
    for (int32_t x = 0; x < 8; ++x) line.push_back(TPoint{x, 16});
    EXPECT_EQ(BlackPixels(picture), line);
    // 320 * 240 = 76800 pixels at one bit each give 9600 bytes.
    EXPECT_EQ(PackLabelPicture(picture).size(), 9600u);
}

TEST(LabelPicture, FailedRowsAreDroppedAndTheOthersPainted)
{
    // ElementType2 9 and an ImageData cell of non-hex text are each counted as a dropped row. The
    // line row still paints its 8 dots.
    auto painter = PaintText({kHeader, u"200\t9\t0\t0\t1\t1", u"200\t5\t0\t0\t2\t2\t\t\tZZZZ", u"200\t2\t0\t1\t1\t0"});
    EXPECT_EQ(painter->DroppedRows(), 2);
    EXPECT_EQ(BlackPixels(painter->Picture()).size(), 8u);
}

TEST(LabelPicture, LabelSizeBeyondThePictureLimitsFails)
{
    // A side of 9000 mm or 3000 mm exceeds the picture limits and throws std::length_error before
    // anything is painted.
    EXPECT_THROW(PaintText({kHeader, u"0\t\t0\t0\t9000\t10"}), std::length_error);
    EXPECT_THROW(PaintText({kHeader, u"0\t\t0\t0\t1000\t3000"}), std::length_error);
    auto empty = PaintText({kHeader, u"0\t\t0\t0\t40"});  // no height: an empty picture
    EXPECT_EQ(empty->Picture().Height(), 0);
    EXPECT_TRUE(PackLabelPicture(empty->Picture()).empty());
}

TEST(LabelPicture, RowsNeedAnElementType1Column)
{
    // Without an ElementType1 column no row is painted. With no lines at all, the picture keeps
    // the default 448-dot width.
    auto painter = PaintText({u"ElementType2\tX\tY\tWidth", u"2\t0\t1\t1"});
    EXPECT_TRUE(BlackPixels(painter->Picture()).empty());
    auto nothing = PaintText({});
    EXPECT_EQ(nothing->Picture().Width(), 448);
}

TEST(LabelPicture, FilesAreReadAsUtf16UnlessTheyStartWithAnotherMark)
{
    test::TempDir dir;
    // The file is UTF-16 little-endian with no mark; the loop below writes each character low byte
    // first.
    const std::u16string text = u"ElementType1\tElementType2\tY\tWidth\r\n200\t2\t1\t1\r\n";
    std::string utf16;
    for (char16_t c : text) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    const std::string utf8 = "ElementType1\tElementType2\tY\tWidth\r\n200\t2\t1\t1\r\n";
    struct Case {
        const char* Name;
        std::string Bytes;
        int32_t CodePage;
        size_t Ink;
    } cases[] = {
        {"utf16-mark.txt", "\xFF\xFE" + utf16, 1200, 8},
        {"utf8-mark.txt", "\xEF\xBB\xBF" + utf8, 65001, 8},
        {"utf16-no-mark.txt", utf16, 1200, 8},  // the header keeps its first character
        {"plain.txt", utf8, 1200, 0},           // 8-bit text read as UTF-16 matches no column
    };
    // For each file, the code page is detected from its bytes, then the same bytes are painted
    // with that code page. Ink appears only when the detected encoding matches the real one.
    for (const auto& c : cases) {
        test::WriteFileBytes(dir / c.Name, c.Bytes);
        const int32_t codePage = LabelDefinitionCodePage((dir / c.Name).u16string());
        EXPECT_EQ(codePage, c.CodePage) << c.Name;
        TMemoryStream stream;
        stream.LoadFromFile(dir / c.Name);
        EXPECT_EQ(BlackPixels(PaintLabelDefinition(&stream, codePage)->Picture()).size(), c.Ink) << c.Name;
    }
}

TEST(LabelPicture, PrintedPixelsByLuminance)
{
    // Colours are in 0xBBGGRR order, so 0x0000FF is red and 0x00FFFF yellow. The grey pair 190 and
    // 191 brackets the cut-off between printed and blank.
    EXPECT_TRUE(IsPrintedColor(0xBEBEBE));   // 190, 190, 190
    EXPECT_FALSE(IsPrintedColor(0xBFBFBF));  // 191
    EXPECT_TRUE(IsPrintedColor(0x0000FF));   // pure red: 76
    EXPECT_FALSE(IsPrintedColor(0x00FFFF));  // yellow: 226
    EXPECT_TRUE(IsPrintedColor(clBlack));
    EXPECT_FALSE(IsPrintedColor(clWhite));
}

TEST(LabelPicture, PackingRunsOnAcrossRowsAndDropsTheTail)
{
    // Pixels are packed row after row into one bit stream, most significant bit first, with no
    // padding at row ends. Pixel 0 and pixel 7 (1 * 5 + 2) set bits 7 and 0 of the first byte,
    // giving 0x81. The seven remaining pixels fill no byte and are dropped.
    TBitmap picture(5, 3);  // 15 pixels: one whole byte, then 7 pixels that fill no byte
    picture.SetPixel(0, 0, clBlack);
    picture.SetPixel(2, 1, clBlack);  // pixel 7
    picture.SetPixel(3, 1, clBlack);  // pixel 8, beyond the last whole byte
    picture.SetPixel(4, 2, clBlack);  // pixel 14, the last
    EXPECT_EQ(PackLabelPicture(picture), (TMyBytes{0x81}));
    // Unpacking the one byte at 5 by 3 leaves every pixel beyond the first eight white.
    const TBitmap back = UnpackLabelPicture(TMyBytes{0x81}, 5, 3);
    EXPECT_EQ(BlackPixels(back), (std::vector<TPoint>{{0, 0}, {2, 1}}));
    // The design itself keeps every dot.
    EXPECT_EQ(BlackPixels(MonochromeLabelPicture(picture)), (std::vector<TPoint>{{0, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST(LabelPreview, WritesThePictureAsPngAndExplainsFailures)
{
    // The two shipped examples must preview with no dropped rows, and each PNG's size must match
    // the reported size. A packed file then shows its packed picture, and three kinds of failure
    // must throw.
    test::TempDir dir;
    const std::filesystem::path examples =
        (std::filesystem::path(SCALINK_FIXTURES_DIR) / ".." / ".." / "examples").lexically_normal();
    for (const char* name : {"price_label.txt", "cjk_label.txt"}) {
        const auto png = dir / (std::string(name) + ".png");
        const TLabelPreviewResult result = WriteLabelPreview(examples / name, png);
        EXPECT_EQ(result.DroppedRows, 0) << name;
        EXPECT_TRUE(result.ByteOrderMark);
        const auto image = test::ReadPng(png);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->Width, result.Width);
        EXPECT_EQ(image->Height, result.Height);
    }
    const TLabelPreviewResult price = WriteLabelPreview(examples / "price_label.txt", dir / "p.png");
    EXPECT_EQ(price.Width, 480);
    EXPECT_EQ(price.Height, 320);
    EXPECT_EQ(price.LabelNo, 3);

    // A border rectangle on an 82 x 86 dot label, whose last four dots fill no whole byte: the
    // definition's preview has all four corners; the packed file's shows what the scale prints.
    test::WriteFileBytes(dir / "border.txt", "\xEF\xBB\xBF"
                                             "ElementType1\tElementType2\tX\tY\tWidth\tHeight\r\n"
                                             "0\t\t0\t0\t10.25\t10.75\r\n"
                                             "200\t3\t0\t0\t10.125\t10.625\r\n");
    // This is true only when the PNG reads, the point lies inside it and the pixel value is 0,
    // that is black.
    const auto cornerBlack = [](const std::filesystem::path& png, int x, int y) {
        const auto image = test::ReadPng(png);
        return image && x < image->Width && y < image->Height && image->At(x, y) == 0;
    };
    // 10.25 by 10.75 mm gives 82 by 86 dots. The rectangle of 10.125 by 10.625 mm ends at dots 81
    // and 85, so it touches the last column and row.
    WriteLabelPreview(dir / "border.txt", dir / "border.png");
    for (const auto& [x, y] : {std::pair{0, 0}, {81, 0}, {0, 85}, {81, 85}})
        EXPECT_TRUE(cornerBlack(dir / "border.png", x, y)) << x << "," << y;
    TBitmap border(82, 86);
    for (int32_t x = 0; x < 82; ++x) border.SetPixel(x, 0, clBlack), border.SetPixel(x, 85, clBlack);
    for (int32_t y = 0; y < 86; ++y) border.SetPixel(0, y, clBlack), border.SetPixel(81, y, clBlack);
    const std::string definition = test::ReadFileBytes(dir / "border.txt");
    // The packed file has three parts: the definition, 128 zero bytes and the packed border. 82 *
    // 86 = 7052 pixels fill 881 bytes and leave x 78..81 of row 85 unpacked, so (77, 85) is black
    // and (81, 85) is not.
    const TMyBytes packedFile =
        WritePackedLabelFile({TMyBytes(definition.begin(), definition.end()), TMyBytes(128, 0), PackLabelPicture(border)});
    test::WriteFileBytes(dir / "border.txt", std::string(packedFile.begin(), packedFile.end()));
    const TLabelPreviewResult packed = WriteLabelPreview(dir / "border.txt", dir / "packed.png");
    EXPECT_TRUE(packed.ShowsPackedPicture);
    EXPECT_TRUE(cornerBlack(dir / "packed.png", 77, 85));
    EXPECT_FALSE(cornerBlack(dir / "packed.png", 81, 85));

    // A missing input, a label whose height is 0, and an output folder that does not exist each
    // raise ELabelPreviewError.
    EXPECT_THROW(WriteLabelPreview(dir / "missing.txt", dir / "x.png"), ELabelPreviewError);
    test::WriteFileBytes(dir / "flat.txt", "\xEF\xBB\xBF" "ElementType1\tWidth\tHeight\r\n0\t40\t0\r\n");
    EXPECT_THROW(WriteLabelPreview(dir / "flat.txt", dir / "x.png"), ELabelPreviewError);
    EXPECT_THROW(WriteLabelPreview(examples / "price_label.txt", dir / "no" / "such" / "x.png"), ELabelPreviewError);
}

}  // namespace
}  // namespace scalink
