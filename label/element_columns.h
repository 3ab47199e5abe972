// The element columns of label definition files (one row per element of a label), the field
// descriptors the label items build from them, and the millimetres-to-dots codec of X, Y, Width
// and Height.
#pragma once

#include "items/sys_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scalink {

// In the order of the header line and of upload export files.
inline constexpr std::array<std::u16string_view, 53> kElementColumnNames = {
    u"ElementType1", u"ElementType2", u"ElementType3", u"Property", u"X", u"Y", u"Width", u"Height",
    u"DeviceFont", u"Lines", u"DeviceRotate", u"ElementCount", u"DeviceAlign", u"DeviceFamily", u"Property1",
    u"Layout", u"Show", u"Line_through", u"font_size_dot", u"NumberType", u"Name", u"TypeSelect",
    u"TypeSelect_Barcode", u"TypeSelect_Qrcode", u"LableNo", u"QrCodeType", u"BarcodeType", u"DateSeparate",
    u"DateFormat", u"TimeLength", u"TimeFormat", u"UnitIsPrint", u"LogicFont", u"LogicBold", u"LogicStrickOut",
    u"LogicFontAlign", u"Text", u"CustomFont", u"CustomFont_Name", u"CustomFont_Orientation",
    u"CustomFont_Quality", u"CustomFont_Size", u"CustomFont_Style", u"CustomFont_Style_Bold",
    u"CustomFont_Style_Italic", u"CustomFont_Style_Underlines", u"CustomFont_Style_StrikeOut", u"Zoom",
    u"CustomRotate", u"PenWidth", u"ImageData", u"ShuPaiWenZi", u"TimeUnit"};

// The variant without the scale-defined columns 14-20, Zoom and TimeUnit, and with two of its own.
inline constexpr std::array<std::u16string_view, 46> kSaveLabelColumnNames = {
    u"ElementType1", u"ElementType2", u"ElementType3", u"Property", u"X", u"Y", u"Width", u"Height",
    u"DeviceFont", u"Lines", u"DeviceRotate", u"ElementCount", u"DeviceAlign", u"Name", u"TypeSelect",
    u"TypeSelect_Barcode", u"TypeSelect_Qrcode", u"LableNo", u"QrCodeType", u"BarcodeType", u"DateSeparate",
    u"DateFormat", u"TimeLength", u"TimeFormat", u"UnitIsPrint", u"PcsPLUPrintContent", u"LogicFont",
    u"LogicBold", u"LogicStrickOut", u"LogicUnderLine", u"LogicFontAlign", u"Text", u"CustomFont",
    u"CustomFont_Name", u"CustomFont_Orientation", u"CustomFont_Quality", u"CustomFont_Size",
    u"CustomFont_Style", u"CustomFont_Style_Bold", u"CustomFont_Style_Italic", u"CustomFont_Style_Underlines",
    u"CustomFont_Style_StrikeOut", u"CustomRotate", u"PenWidth", u"ImageData", u"ShuPaiWenZi"};

// One element record on the scale: bytes 0-23 from the first 20 columns, 24-31 zero.
constexpr int32_t kElementRecordSize = 32;
constexpr int32_t kElementCountOffset = 15;
constexpr int32_t kElementFirstUnplacedColumn = 20;  // columns from here on have no place in the record

// Millimetres -> dots: the text as a decimal number (0 when it is none) times 8, rounded with halves
// to even, stored little-endian in 1, 2 or 4 bytes (other sizes write nothing).
void SetMillimetreDots(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
// Dots -> millimetres: the little-endian integer of 1, 2, 4 or 8 bytes divided by 8, shortest form
// ("3", "2.5"); other sizes give empty text.
std::u16string GetMillimetreDots(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

// The 53 descriptors: BIN for columns 1-4 and 9-20 at their record offsets; X, Y, Width and Height at
// offsets 4-10, 2 bytes, with the millimetres-to-dots codec when WithPositionCodec is true (label
// formats) and without codec otherwise (backgrounds, label files); columns 21-53 with neither place
// nor codec.
TSDKRAMFieldDynArray LabelElementFields(bool WithPositionCodec);
// The 46 descriptors of the save-label items: BIN for columns 1-4 and 9-13, the millimetres codec for
// X, Y, Width and Height, nothing for the rest.
TSDKRAMFieldDynArray SaveLabelElementFields();

}  // namespace scalink
