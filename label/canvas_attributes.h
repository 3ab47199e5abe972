// The drawing attributes a canvas carries: brush, pen and font. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string>

namespace scalink {

using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGreen = 0x008000;

enum TBrushStyle : uint8_t { bsSolid = 0, bsClear = 1 };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1;  // dots; 0 or less draws as 1
    friend bool operator==(const TPen&, const TPen&) = default;
};

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// LOGFONT quality values, in this order.
enum TFontQuality : uint8_t {
    fqDefault = 0,
    fqDraft = 1,
    fqProof = 2,
    fqNonAntialiased = 3,
    fqAntialiased = 4,
    fqClearType = 5,
    fqClearTypeNatural = 6
};

struct TFont {
    std::u16string Name;      // face name; a face that is not installed falls back to another
    int32_t Size = 0;         // points at 96 dots per inch; 0 = the default size
    int32_t Orientation = 0;  // escapement in tenths of a degree, counter-clockwise
    int32_t Quality = fqDefault;
    TFontStyles Style = 0;
    TColor Color = clBlack;
    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace scalink
