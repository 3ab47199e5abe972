/*
 * Maps the scale's LFCode digit count to a record layout and defines the field table that every
 * PLU conversion reads. Each row gives a field's name, its offset and size in the 512-byte record
 * on the 8-digit and the 6-digit layout, and the codec that imports and exports it on each layout.
 * From ItemCode through protocolVarietas the offsets differ by one byte: UnitPrice sits at 137 on
 * the 8-digit layout and at 136 on the 6-digit one. The second Reserve grows from 18 to 19 bytes
 * so that both layouts reach 360 there. From Attachment0 to SpeedCode the offsets agree, ending at
 * 472 + 40 = 512.
 */
#include "items/commodity/plu_layout.h"

namespace scalink {

// The result picks which half of each kPLUFields row applies. The name column is the same on both
// halves, and Reserve names three separate rows, so a lookup by name finds only the first of them.
TPLULayout PLULayoutFromLFCodeCount(int32_t lfCodeCount)
{
    // Only a count of exactly 8 gives this layout. On it LFCode is a 4-byte BIN field, the three
    // names import and export through the Name codec, and NameExpand has an importer of its own.
    if (lfCodeCount == 8) return TPLULayout::Digits8;
    // On this layout LFCode is 3 bytes, imported through PLUNumber and exported as BCD.
    // Name1..Name3, MaxWeight, MinWeight, OncePcs and the first Reserve switch to ASC, and
    // NameExpand has no codec.
    if (lfCodeCount == 6) return TPLULayout::Digits6;
    // Any other count, 0 or negative included, gives None. TPLUFieldSpec's accessors test only for
    // Digits6, so for None they answer with the 8-digit values, and None gets no offsets of its
    // own from them.
    return TPLULayout::None;
}

namespace {
using C = TPLUCodec;
}

// clang-format off
// name, 8-digit offset and size, 6-digit offset and size, importer 8 / 6, exporter 8 / 6
const std::array<TPLUFieldSpec, kPLUFieldCount> kPLUFields = {{
    {u"LFCode", 0, 4, 0, 3, C::BIN, C::PLUNumber, C::BIN, C::BCD},
    {u"ItemCode", 4, 8, 3, 8, C::BCD, C::BCD, C::BCD, C::BCD},
    {u"Department", 12, 1, 11, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"Name1", 13, 40, 12, 40, C::Name, C::ASC, C::Name, C::ASC},
    {u"Name2", 53, 40, 52, 40, C::Name, C::ASC, C::Name, C::ASC},
    {u"Name3", 93, 40, 92, 40, C::Name, C::ASC, C::Name, C::ASC},
    {u"Label1", 133, 1, 132, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"Label2", 134, 1, 133, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"BarcodeType1", 135, 1, 134, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"BarcodeType2", 136, 1, 135, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"UnitPrice", 137, 6, 136, 6, C::Price, C::Price, C::Price, C::Price},
    {u"WeightUnit", 143, 1, 142, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"TareWeight", 144, 4, 143, 4, C::BCD, C::BCD, C::BCD, C::BCD},
    {u"ProducedDateTime", 148, 6, 147, 6, C::DateTime, C::DateTime, C::DateTime, C::DateTime},
    {u"PackageDate", 154, 2, 153, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"PackageTime", 156, 1, 155, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"ValidDays", 157, 2, 156, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"FreshDays", 159, 2, 158, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"ValidDateCountF", 161, 1, 160, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"ProducedDateF", 162, 1, 161, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"PackageDateF", 163, 1, 162, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"ValidDateF", 164, 1, 163, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"FreshDateF", 165, 1, 164, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"DiscountFlag", 166, 1, 165, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"DiscountUnitPrice", 167, 6, 166, 6, C::Price, C::Price, C::Price, C::Price},
    {u"DiscountStartDateTime", 173, 6, 172, 6, C::DateTime, C::DateTime, C::DateTime, C::DateTime},
    {u"DiscountEndDateTime", 179, 6, 178, 6, C::DateTime, C::DateTime, C::DateTime, C::DateTime},
    {u"ChangePriceFlag", 185, 1, 184, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"ChangePriceMax", 186, 6, 185, 6, C::BCD, C::BCD, C::BCD, C::BCD},
    {u"ChangePriceMin", 192, 6, 191, 6, C::BCD, C::BCD, C::BCD, C::BCD},
    {u"YHMsgNo", 198, 2, 197, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"YHMsgDept", 200, 2, 199, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"LotNumber", 202, 20, 201, 20, C::ASC, C::ASC, C::ASC, C::ASC},
    {u"MaxWeight", 222, 2, 221, 2, C::BIN, C::ASC, C::BIN, C::ASC},
    {u"MinWeight", 224, 2, 223, 2, C::BIN, C::ASC, C::BIN, C::ASC},
    {u"OncePcs", 226, 1, 225, 1, C::BIN, C::ASC, C::BIN, C::ASC},
    {u"Reserve", 227, 16, 226, 16, C::BIN, C::ASC, C::BIN, C::ASC},
    {u"VipPrice", 243, 6, 242, 6, C::Price, C::Price, C::Price, C::Price},
    {u"TaxRate", 249, 2, 248, 2, C::TaxRate, C::TaxRate, C::TaxRate, C::TaxRate},
    {u"discountRate", 251, 1, 250, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"IceRate", 252, 2, 251, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"PackageType", 254, 1, 253, 1, C::None, C::None, C::None, C::None},
    {u"PackagePrice", 255, 4, 254, 4, C::None, C::None, C::None, C::None},
    {u"PackageWeightMax", 259, 4, 258, 4, C::None, C::None, C::None, C::None},
    {u"PackageWeightMin", 263, 4, 262, 4, C::None, C::None, C::None, C::None},
    {u"NameExpand", 267, 60, 266, 60, C::NameExpand, C::None, C::None, C::None},
    {u"customPcs", 327, 10, 326, 10, C::ASC, C::ASC, C::ASC, C::ASC},
    {u"datePrintFlag", 337, 1, 336, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"aiShowPriority", 338, 1, 337, 1, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"Reserve", 339, 1, 338, 1, C::None, C::None, C::None, C::None},
    {u"protocolVarietas", 340, 2, 339, 2, C::Zero, C::Zero, C::BIN, C::BIN},
    {u"Reserve", 342, 18, 341, 19, C::None, C::None, C::None, C::None},
    {u"Attachment0", 360, 1, 360, 1, C::None, C::None, C::None, C::None},
    {u"Attachment1", 361, 1, 361, 1, C::None, C::None, C::None, C::None},
    {u"Attachment2", 362, 1, 362, 1, C::None, C::None, C::None, C::None},
    {u"Attachment3", 363, 1, 363, 1, C::None, C::None, C::None, C::None},
    {u"Attachment4", 364, 2, 364, 2, C::None, C::None, C::None, C::None},
    {u"Attachment5", 366, 2, 366, 2, C::None, C::None, C::None, C::None},
    {u"Attachment6", 368, 2, 368, 2, C::None, C::None, C::None, C::None},
    {u"Attachment7", 370, 4, 370, 4, C::None, C::None, C::None, C::None},
    {u"Attachment8", 374, 4, 374, 4, C::None, C::None, C::None, C::None},
    {u"Attachment9", 378, 4, 378, 4, C::None, C::None, C::None, C::None},
    {u"Attachment10", 382, 6, 382, 6, C::None, C::None, C::None, C::None},
    {u"Attachment11", 388, 6, 388, 6, C::None, C::None, C::None, C::None},
    {u"Attachment12", 394, 6, 394, 6, C::None, C::None, C::None, C::None},
    {u"Attachment13", 400, 20, 400, 20, C::None, C::None, C::None, C::None},
    {u"Attachment14", 420, 20, 420, 20, C::None, C::None, C::None, C::None},
    {u"Attachment15", 440, 20, 440, 20, C::None, C::None, C::None, C::None},
    {u"trayID", 460, 4, 460, 4, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"PackageHeight", 464, 2, 464, 2, C::BIN, C::BIN, C::BIN, C::BIN},
    {u"PcsPrice", 466, 6, 466, 6, C::Price, C::Price, C::Price, C::Price},
    {u"SpeedCode", 472, 40, 472, 40, C::ASC, C::ASC, C::ASC, C::ASC},
}};
// clang-format on

}  // namespace scalink
