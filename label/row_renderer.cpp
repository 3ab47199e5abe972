/*
 * Turns one background row into a drawing element and paints it on the label canvas.
 * CreateBackgroundElement picks the class from ElementType2, and PrepareBackgroundElement fills in
 * text, font, pen, geometry, rotation and picture from named cells before PaintBackgroundRow
 * paints the element. An unknown kind throws ELabelRowError, which PaintRow catches and counts as
 * a dropped row.
 */
#include "label/row_renderer.h"

#include "label/image_data.h"
#include "label/label_row_error.h"
#include "label/label_values.h"

#include <string>

namespace scalink {

std::unique_ptr<TElementItem> CreateBackgroundElement(int32_t ElementType2, TCanvas* AOwnerCanvas)
{
    switch (ElementType2) {
        // A missing or non-integer ElementType2 parses as -1 and gives a plain element.
        case -1: return std::make_unique<TElementItem>(AOwnerCanvas);
        case 1: return std::make_unique<TTextItem>(AOwnerCanvas);
        case 2: return std::make_unique<TLineItem>(AOwnerCanvas);
        case 3: return std::make_unique<TRectItem>(AOwnerCanvas);
        case 4: return std::make_unique<TEllipseItem>(AOwnerCanvas);
        case 5: return std::make_unique<TImageItem>(AOwnerCanvas);
        default: throw ELabelRowError("no element of kind " + std::to_string(ElementType2));
    }
}

std::unique_ptr<TElementItem> PrepareBackgroundElement(const TLabelRow& Row, TCanvas& Canvas)
{
    auto element = CreateBackgroundElement(ParseLabelInteger(Row.Cell(u"ElementType2"), -1), &Canvas);
    // The border is switched off so that only the element's own content is drawn.
    element->SetIsDrawBorder(false);

    element->SetText(Row.Cell(u"Text"));
    TFont& font = element->Canvas().Font();
    font.Name = Row.Cell(u"CustomFont_Name");
    font.Orientation = ParseLabelInteger(Row.Cell(u"CustomFont_Orientation"), 0);
    font.Quality = ParseLabelInteger(Row.Cell(u"CustomFont_Quality"), 0);
    font.Size = ParseLabelInteger(Row.Cell(u"CustomFont_Size"), 0);
    // Each flag is read as a lenient boolean: "True" or "1" sets it, while empty or unknown text
    // leaves it clear.
    font.Style = (ParseLabelBoolean(Row.Cell(u"CustomFont_Style_Bold")) ? fsBold : 0) |
                 (ParseLabelBoolean(Row.Cell(u"CustomFont_Style_Italic")) ? fsItalic : 0) |
                 (ParseLabelBoolean(Row.Cell(u"CustomFont_Style_Underlines")) ? fsUnderline : 0) |
                 (ParseLabelBoolean(Row.Cell(u"CustomFont_Style_StrikeOut")) ? fsStrikeOut : 0);
    element->SetPenWidth(ParseLabelInteger(Row.Cell(u"PenWidth"), 1));

    // A cell of "12.5" becomes 100 dots; a missing cell becomes 0.
    element->SetALeft(MillimetresTextToDots(Row.Cell(u"X"), 0));
    element->SetATop(MillimetresTextToDots(Row.Cell(u"Y"), 0));
    element->SetAWidth(MillimetresTextToDots(Row.Cell(u"Width"), 0));
    element->SetAHeight(MillimetresTextToDots(Row.Cell(u"Height"), 0));

    element->SetShuPaiWenZi(ParseLabelInteger(Row.Cell(u"ShuPaiWenZi"), 0));
    element->SetRotate(ParseLabelInteger(Row.Cell(u"CustomRotate"), 0));

    // Text keeps its place whatever the rotation: it is the text frame that turns, not the box.
    if (element->NClassType() == eeText && (element->Rotate() == 1 || element->Rotate() == 3)) {
        // A 20 x 8 mm text box (160 x 64 dots) with rotation 1 becomes 64 wide and 160 high.
        const int32_t width = element->AWidth(), height = element->AHeight();
        element->SetAWidth(height);
        element->SetAHeight(width);
    }

    if (auto* image = dynamic_cast<TImageItem*>(element.get())) {
        TBitmap picture;
        // When the image data cannot be decoded, the element keeps no picture and is still
        // painted.
        if (DecodeImageData(Row.Cell(u"ImageData"), picture)) image->SetImageBmp(picture);
    }
    return element;
}

void PaintBackgroundRow(const TLabelRow& Row, TCanvas& Canvas)
{
    // The element lives only for this call and is destroyed once it has been painted.
    PrepareBackgroundElement(Row, Canvas)->Paint();
}

}  // namespace scalink
