#include "label/label_elements.h"

namespace scalink {

namespace {

// Each character (a surrogate pair counts as one) on a line of its own.
std::u16string OneCharacterPerLine(const std::u16string& Text)
{
    std::u16string out;
    out.reserve(Text.size() * 2);
    for (size_t i = 0; i < Text.size(); ++i) {
        out.push_back(Text[i]);
        if (Text[i] >= 0xD800 && Text[i] <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF)
            out.push_back(Text[++i]);
        out.push_back(u'\r');
    }
    return out;
}

}  // namespace

TTextItem::TTextItem(TCanvas* AOwnerCanvas) : TElementItem(AOwnerCanvas)
{
    FClassType = eeText;
    FCanvas->Brush().Style = bsClear;
    FText = u"Text";
}

void TTextItem::Paint()
{
    if (!FOwnerCanvas) return;
    BeginPaint();
    const TRect r = DrawRect();
    int32_t frameWidth = 0, frameHeight = 0;
    if (FRotate == 0 || FRotate == 2) {
        frameWidth = r.Width();
        frameHeight = r.Height();
    } else if (FRotate == 1 || FRotate == 3) {
        frameWidth = r.Height();
        frameHeight = r.Width();
    }
    const TBitmap* target = FOwnerCanvas->Target();
    const int64_t reach = int64_t{frameWidth} + frameHeight + 1;  // the turned frame lies within this
    const bool visible = target && r.Left <= target->Width() && r.Top <= target->Height() &&
                         r.Left + reach >= 0 && r.Top + reach >= 0;
    if (frameWidth > 0 && frameHeight > 0 && visible) {
        // The text is laid out upright in its own white frame, which then replaces, turned into
        // place, whatever lay under it.
        TBitmap frame(frameWidth, frameHeight);
        CopyCanvas(*FOwnerCanvas, frame.Canvas());
        frame.Canvas().Font().Size = RoundHalfEven(FOwnerCanvas->Font().Size * FZoom);
        frame.Canvas().DrawText(FShuPaiWenZi == 1 ? OneCharacterPerLine(FText) : FText,
                                TRect{0, 0, frameWidth, frameHeight});
        FOwnerCanvas->DrawTurned(r, FRotate, frame);
    }
    if (FIsDrawBorder) DrawBorder();
    FOwnerCanvas->Brush().Style = FtmpCanvas->Brush().Style;
    EndPaint();
}

}  // namespace scalink
