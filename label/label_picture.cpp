/*
 * Turns the rows of a label definition file into the picture the scale receives. PaintRows builds
 * a TLabelPicturePainter from row 0, the header, and hands it each following row; PaintRow paints
 * background rows onto the painter's picture and resizes that picture for a label row, so
 * background rows that come before the label row do not survive. RenderLabelBackground then packs
 * the painted picture bit by bit. IsPrintedColor is the single black-or-white rule behind both
 * PackLabelPicture and MonochromeLabelPicture, so the packed bytes and the monochrome preview
 * agree.
 */
#include "label/label_picture.h"

#include "items/code_page.h"
#include "items/sdk_utils.h"
#include "label/image_data.h"
#include "label/label_definition_rows.h"
#include "label/label_values.h"
#include "label/row_renderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace scalink {

int64_t LabelSideDots(double Millimetres)
{
    // Clamping first keeps the product with 8 inside int64 and keeps the whole-number test exact.
    constexpr double kLimit = 1e12;  // far beyond any picture, small enough for exact arithmetic
    const double w = std::clamp(Millimetres, -kLimit, kLimit);
    const double t = std::trunc(w);
    // Negative input always takes this branch because w - t is then zero or negative, so it
    // truncates toward zero: -2.6 gives -16.
    if (w - t < 0.25) return static_cast<int64_t>(t) * 8;
    if ((t + 1) - w < 0.25) return (static_cast<int64_t>(t) + 1) * 8;
    // Only values more than a quarter millimetre from both neighbours get here: 30.3 gives
    // nearbyint(242.4) = 242.
    return static_cast<int64_t>(std::nearbyint(w * 8));
}

namespace {

int32_t LabelCodePageOfMark(int32_t Encoding)
{
    // Any other result, including a file without a mark, is read as UTF-16 little-endian.
    return (Encoding == kCodePageUTF16BE || Encoding == kCodePageUTF8) ? Encoding : kCodePageUTF16LE;
}

}  // namespace

int32_t LabelDefinitionCodePage(const std::u16string& FileName)
{
    return LabelCodePageOfMark(TSDKUtils::GetFileEncodingType(FileName));
}

int32_t LabelDefinitionCodePage(const TMyBytes& Definition)
{
    return LabelCodePageOfMark(TSDKUtils::GetBytesEncodingType(Definition.data(), Definition.size()));
}

TLabelPicturePainter::TLabelPicturePainter(TMyStrings HeaderColumns)
    : FHeader(std::move(HeaderColumns)),
      FHasElementType1(FHeader.IndexOf(u"ElementType1") >= 0),
      FPicture(kDefaultLabelPictureWidth, kDefaultLabelPictureHeight)
{
}

bool TLabelPicturePainter::PaintRow(const TMyStrings& Cells)
{
    // Without that column no row is painted and the picture keeps its default size.
    if (!FHasElementType1) return true;
    const TLabelRow row(FHeader, Cells);
    // A missing or non-integer ElementType1 parses as -1 and falls to default.
    switch (ParseLabelInteger(row.Cell(u"ElementType1"), -1)) {
        case 200:
            try {
                PaintBackgroundRow(row, FPicture.Canvas());
                return true;
            } catch (const std::exception&) {
                // Only a std::exception is caught; the row is counted and painting carries on with
                // the next row.
                ++FDroppedRows;
                return false;
            }
        case 0: {
            // The column is looked up under the spelling "LableNo"; when it is missing the number
            // becomes 1.
            FLabelNo = ParseLabelInteger(row.Cell(u"LableNo"), 1);
            auto side = [&row](std::u16string_view column) {
                const int64_t dots = LabelSideDots(ParseLabelDecimal(row.Cell(column), 0));
                // Negative sides become 0. An oversized side is held at kMaxBitmapSide + 1 rather
                // than being allowed to wrap in the int32 cast, so SetSize still sees it as too
                // large.
                return static_cast<int32_t>(std::clamp<int64_t>(dots, 0, int64_t{kMaxBitmapSide} + 1));
            };
            FPicture.SetSize(side(u"Width"), side(u"Height"));
            return true;
        }
        default:
            return true;
    }
}

namespace {

std::unique_ptr<TLabelPicturePainter> PaintRows(const TMyStringsDynArray& Rows)
{
    // With no rows at all the header is empty, so nothing is painted and the default picture is
    // used.
    auto painter = std::make_unique<TLabelPicturePainter>(Rows.empty() ? TMyStrings{} : Rows[0]);
    // The result of PaintRow is not used; dropped rows are read from the painter's count.
    for (size_t i = 1; i < Rows.size(); ++i) painter->PaintRow(Rows[i]);
    return painter;
}

}  // namespace

std::unique_ptr<TLabelPicturePainter> PaintLabelDefinition(TStream* FileStream, int32_t FileCodePage)
{
    return PaintRows(ReadLabelDefinitionRows(FileStream, FileCodePage));
}

TLabelBackground RenderLabelBackground(const TMyStringsDynArray& Rows)
{
    const auto painter = PaintRows(Rows);
    TLabelBackground background;
    background.Packed = PackLabelPicture(painter->Picture());
    background.Width = painter->Picture().Width();
    background.Height = painter->Picture().Height();
    background.LabelNo = painter->LabelNo();
    background.DroppedRows = painter->DroppedRows();
    return background;
}

bool IsPrintedColor(TColor Color)
{
    // TColor keeps red in the low byte. Mid grey (128,128,128) gives 128 and is printed, light
    // grey (200,200,200) is not, and pure red gives 0.299 x 255 = 76.2, which rounds to 76 and is
    // printed.
    const double r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    return RoundHalfEven(0.299 * r + 0.587 * g + 0.114 * b) <= 190;
}

namespace {

// Nearly every pixel of a label is white or black: those two skip the luminance.
bool IsPrintedPixel(uint32_t Pixel)
{
    if (Pixel == 0xFFFFFF) return false;
    if (Pixel == 0) return true;
    return IsPrintedColor(PixelToColor(Pixel));
}

}  // namespace

TMyBytes PackLabelPicture(const TBitmap& Picture)
{
    // Both sides are held as int64 so that width x height cannot overflow.
    const int64_t width = Picture.Width(), height = Picture.Height();
    // Whole bytes only: the scale expects (width x height) div 8 bytes, so the up to seven dots
    // beyond the last whole byte are not sent.
    TMyBytes packed(static_cast<size_t>(width * height / 8), 0);
    const size_t bits = packed.size() * 8;
    size_t bit = 0;
    // The bit index runs on across rows. In a 10 x 3 picture, 30 pixels give 3 bytes, or 24 bits;
    // row 1 starts at bit 10 (byte 1, mask 0x20), and pixels 4 to 9 of the last row are never
    // reached.
    for (int64_t y = 0; y < height && bit < bits; ++y) {
        const uint32_t* row = Picture.ScanLine(static_cast<int32_t>(y));
        for (int64_t x = 0; x < width && bit < bits; ++x, ++bit)
            if (IsPrintedPixel(row[x] & 0xFFFFFF)) packed[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
    return packed;
}

TBitmap MonochromeLabelPicture(const TBitmap& Picture)
{
    // Only printed pixels are written, as black; every other pixel keeps what the new bitmap
    // already holds.
    TBitmap shown(Picture.Width(), Picture.Height());
    const uint32_t black = ColorToPixel(clBlack);
    for (int32_t y = 0; y < Picture.Height(); ++y) {
        const uint32_t* from = Picture.ScanLine(y);
        uint32_t* to = shown.ScanLine(y);
        for (int32_t x = 0; x < Picture.Width(); ++x)
            if (IsPrintedPixel(from[x] & 0xFFFFFF)) to[x] = black;
    }
    return shown;
}

TBitmap UnpackLabelPicture(const TMyBytes& Packed, int32_t Width, int32_t Height)
{
    return BitsToPicture(Packed.data(), Packed.size(), Width, Height);
}

}  // namespace scalink
