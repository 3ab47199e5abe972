/*
 * Builds the field list of a shorter PLU record from the full PLU table. Each entry takes its
 * offset and size from kPLUFields on the chosen layout and either keeps that field's codecs or
 * swaps in others. The span from LotNumber up to the record's last 40 bytes becomes one Reserve
 * without codecs.
 */
#include "items/commodity/short_plu_table.h"

#include "items/commodity/plu_codecs.h"

#include <string_view>

namespace scalink {
namespace {

const TPLUFieldSpec& PLUField(std::u16string_view name)
{
    for (const TPLUFieldSpec& spec : kPLUFields) {
        if (name == spec.ImportName) return spec;
    }
    // A linear search by name in which the first matching row wins, so the three Reserve rows
    // cannot be told apart this way. An unknown name throws.
    throw std::logic_error("no such PLU field");
}

// A field of the full PLU table at its place in the layout, with other codecs.
TSDKRAMFieldInfo From(std::u16string_view name, TPLULayout layout, TSDKImportFun importFun,
                      TSDKExportFun exportFun)
{
    const TPLUFieldSpec& spec = PLUField(name);
    return SetFieldInfo(spec.ImportName, importFun, exportFun, spec.Offset(layout), spec.Size(layout));
}

// A field of the full PLU table with its own codecs.
TSDKRAMFieldInfo Same(std::u16string_view name, TPLULayout layout)
{
    const TPLUFieldSpec& spec = PLUField(name);
    return From(name, layout, PLUImportFun(spec.Import(layout)), PLUExportFun(spec.Export(layout)));
}

bool IsPrice(const TPLUFieldSpec& spec)
{
    return spec.Export8 == TPLUCodec::Price;
}

}  // namespace

TSDKRAMFieldDynArray ShortPLUFields(TPLULayout Layout)
{
    // Without a layout the list still has kShortPLUFieldCount entries, all default-constructed.
    if (Layout == TPLULayout::None) return TSDKRAMFieldDynArray(kShortPLUFieldCount);
    const bool six = Layout == TPLULayout::Digits6;
    TSDKRAMFieldDynArray fields;
    fields.reserve(kShortPLUFieldCount);
    fields.push_back(Same(u"LFCode", Layout));
    fields.push_back(Same(u"ItemCode", Layout));
    fields.push_back(Same(u"Department", Layout));
    // The names use plain ASC on both layouts, not the full table's Name codec, so Name1 never
    // spills into NameExpand here.
    for (const char16_t* name : {u"Name1", u"Name2", u"Name3"})
        fields.push_back(From(name, Layout, &TMySysData::SetASC, &TMySysData::GetASC));
    // Label1 .. ChangePriceFlag follow the names in the full table.
    for (size_t i = 6; i <= 27; ++i) {
        const TPLUFieldSpec& spec = kPLUFields[i];
        // UnitPrice and DiscountUnitPrice take the price importer with the 32-bit price exporter.
        // The other fields in this range keep their own codecs.
        fields.push_back(IsPrice(spec) ? From(spec.ImportName, Layout, &TPLUCodecs::ImportPrice,
                                              &TPLUCodecs::ExportPrice32)
                                       : Same(spec.ImportName, Layout));
    }
    for (const char16_t* name : {u"ChangePriceMax", u"ChangePriceMin"})
        fields.push_back(From(name, Layout, &TPLUCodecs::ImportPrice, &TPLUCodecs::ExportPrice32));
    fields.push_back(Same(u"YHMsgNo", Layout));
    fields.push_back(Same(u"YHMsgDept", Layout));
    // YHMsgDept ends at 202 on the 8-digit layout and at 201 on the 6-digit one. Since 202 + 270 =
    // 201 + 271 = 472, this Reserve ends where SpeedCode starts.
    fields.push_back(SetFieldInfo(kFieldNameReserve, nullptr, nullptr, six ? 201 : 202, six ? 271 : 270));
    fields.push_back(Same(u"SpeedCode", Layout));
    return fields;
}

}  // namespace scalink
