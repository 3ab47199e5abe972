// The elements of a label layout (lines, rectangles, ellipses, text, pictures) as a designer edits
// them and as the label picture paints them. Coordinates are dots.
#pragma once

#include "label/bitmap.h"
#include "label/canvas.h"
#include "label/label_geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scalink {

// Which part of an element the pointer holds: nothing, the whole element, or one of eight compass
// grips. Every value but esNone makes Selected() true, so a grip being dragged still counts as a
// selection.
enum TElementState : uint8_t {
    esNone = 0,
    esSelected,
    esResizeNW,
    esResizeN,
    esResizeNE,
    esResizeE,
    esResizeSE,
    esResizeS,
    esResizeSW,
    esResizeW
};

// The kind of element, read back through NClassType(); FClassType starts as eeNone.
enum TElementEnum : uint8_t { eeNone = 0, eeLine, eeRect, eeEllipse, eeText, eeBarcode, eeQrcode };

// Mouse cursors a designer shows over an element.
using TCursor = int32_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crSizeAll = -22;

// Text-format flags kept for callers of TTextItem; painting uses its own fixed format.
enum TTextFormatFlag : uint32_t {
    // Each flag is a separate bit, so a TTextFormat holds any combination of them OR-ed together.
    tfBottom = 1u << 0,
    tfCenter = 1u << 1,
    tfEditControl = 1u << 2,
    tfLeft = 1u << 3,
    tfNoClip = 1u << 4,
    tfNoPrefix = 1u << 5,
    tfRight = 1u << 6,
    tfSingleLine = 1u << 7,
    tfTop = 1u << 8,
    tfVerticalCenter = 1u << 9,
    tfWordBreak = 1u << 10
};
using TTextFormat = uint32_t;

// Base of every layout element. It keeps two corner points in dots, a rotation, a zoom and an
// alignment, an edit state with grip rectangles, and two canvases of its own held by unique_ptr
// beside the owner canvas it paints on. Copying is deleted because those canvases belong to a
// single element.
class TElementItem {
public:
    explicit TElementItem(TCanvas* AOwnerCanvas);
    virtual ~TElementItem();
    TElementItem(const TElementItem&) = delete;
    TElementItem& operator=(const TElementItem&) = delete;

    virtual TCursor Cursor();
    virtual void AdjustPoint();
    virtual void InitGrips();
    virtual void CalcGrips();
    virtual void SetState(TPoint Point);
    // True for esSelected and equally for every resize state.
    bool Selected() const { return FState != esNone; }
    virtual bool Selected(TPoint Point);
    virtual void Paint();

    void Move(TPoint PresentDelta, TPoint LastDelta);
    TRect DrawRect() const;
    void DrawBorder();
    void DrawGrips();
    int32_t InGrips(TPoint Point) const;
    static void CopyCanvas(const TCanvas& Src, TCanvas& Dest);
    static void CopyCanvas(const TCanvas& Src, TCanvas& Dest, TCanvas* Tmp);

    TCanvas* OwnerCanvas() const { return FOwnerCanvas; }
    TCanvas& Canvas() { return *FCanvas; }
    TCanvas& tmpCanvas() { return *FtmpCanvas; }
    const std::vector<TRect>& GripList() const { return FGripList; }
    TElementEnum NClassType() const { return FClassType; }
    const std::u16string& Name() const { return FName; }
    void SetName(const std::u16string& Value) { FName = Value; }
    const std::u16string& Text() const { return FText; }
    void SetText(const std::u16string& Value) { FText = Value; }
    TPoint StartPoint() const { return FStartPoint; }
    void SetStartPoint(TPoint Value);
    TPoint EndPoint() const { return FEndPoint; }
    void SetEndPoint(TPoint Value);
    // Left and top are the start point itself, while width and height are end minus start. They
    // turn negative when the end lies left of or above the start: start (10, 20) and end (50, 15)
    // give width 40 and height -5.
    int32_t ALeft() const { return FStartPoint.X; }
    void SetALeft(int32_t Value);
    int32_t ATop() const { return FStartPoint.Y; }
    void SetATop(int32_t Value);
    int32_t AWidth() const { return FEndPoint.X - FStartPoint.X; }
    void SetAWidth(int32_t Value);
    int32_t AHeight() const { return FEndPoint.Y - FStartPoint.Y; }
    void SetAHeight(int32_t Value);
    int32_t Aligns() const { return FAligns; }
    void SetAligns(int32_t Value) { FAligns = Value; }
    int32_t Rotate() const { return FRotate; }
    void SetRotate(int32_t Value);  // an odd change exchanges width and height about the start point
    double Zoom() const { return FZoom; }
    void SetZoom(double Value);
    TElementState State() const { return FState; }
    void SetElementState(TElementState Value) { FState = Value; }
    bool IsDrawBorder() const { return FIsDrawBorder; }
    void SetIsDrawBorder(bool Value) { FIsDrawBorder = Value; }
    // The pen width lives on the element's own canvas rather than in a field, so it follows
    // whatever FCanvas holds.
    int32_t PenWidth() const { return FCanvas->Pen().Width; }
    void SetPenWidth(int32_t Value) { FCanvas->Pen().Width = Value; }
    int32_t ShuPaiWenZi() const { return FShuPaiWenZi; }
    void SetShuPaiWenZi(int32_t Value) { FShuPaiWenZi = Value; }

protected:
    // The element's brush, pen and font go onto the owner canvas for the drawing and are taken off
    // again afterwards; grips are filled in between when the element is being edited.
    void BeginPaint();
    void EndPaint();
    TPoint Zoomed(TPoint P) const;

    // The canvas the element is painted on, passed to the constructor and held as a raw pointer,
    // unlike the two canvases below.
    TCanvas* FOwnerCanvas;
    // FCanvas holds the element's pen; PenWidth reads and writes it there.
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TCanvas> FtmpCanvas;
    std::vector<TRect> FGripList;
    std::u16string FName;
    std::u16string FText;
    TPoint FStartPoint;
    TPoint FEndPoint;
    int32_t FRotate = 0;
    int32_t FAligns = 0;
    double FZoom = 1.0;
    TElementEnum FClassType = eeNone;
    TElementState FState = esNone;
    bool FIsDrawBorder = true;
    int32_t FShuPaiWenZi = 0;
};

// A straight line with its own grips, cursor and hit test. The using-declarations keep the base
// Selected() const visible, which the Selected(TPoint) override would otherwise hide by name.
class TLineItem : public TElementItem {
public:
    explicit TLineItem(TCanvas* AOwnerCanvas);
    using TElementItem::Selected;
    using TElementItem::SetState;
    TCursor Cursor() override;
    // A line keeps its two points as set; this override does nothing in place of the base
    // adjustment.
    void AdjustPoint() override {}
    void InitGrips() override;
    void CalcGrips() override;
    void SetState(TPoint Point) override;
    bool Selected(TPoint Point) override;
    void Paint() override;
};

// Rectangles and ellipses change only the painting; their grips, cursors and hit tests stay those
// of TElementItem.
class TRectItem : public TElementItem {
public:
    explicit TRectItem(TCanvas* AOwnerCanvas);
    void Paint() override;
};

class TEllipseItem : public TElementItem {
public:
    explicit TEllipseItem(TCanvas* AOwnerCanvas);
    void Paint() override;
};

class TTextItem : public TElementItem {
public:
    explicit TTextItem(TCanvas* AOwnerCanvas);
    void Paint() override;

    TTextFormat TextFormat() const { return FTextFormat; }
    void SetTextFormat(TTextFormat Value) { FTextFormat = Value; }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { FMultiLine = Value; }

private:
    // The default is bits 3, 7 and 9, that is 8 + 128 + 512 = 648 (0x288).
    TTextFormat FTextFormat = tfLeft | tfSingleLine | tfVerticalCenter;
    bool FMultiLine = false;
};

// A picture element. SetImageBmp assigns into the bitmap FImageBmp already points to, so that
// bitmap must exist before any call.
class TImageItem : public TElementItem {
public:
    explicit TImageItem(TCanvas* AOwnerCanvas);
    void CalcGrips() override;
    void Paint() override;

    const TBitmap& ImageBmp() const { return *FImageBmp; }
    void SetImageBmp(const TBitmap& Value) { *FImageBmp = Value; }
    TRect ImageRect() const { return FImageRect; }

private:
    std::unique_ptr<TBitmap> FImageBmp;
    TRect FImageRect;
};

}  // namespace scalink
