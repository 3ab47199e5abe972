/*
 * Custom barcode table given as a layout for SlotTableItem: the download and upload commands, IDs
 * from 100, 51 slots of 16 bytes in 256-byte blocks, and the field list built by
 * CustomBarcodeFields.
 */
#include "items/commodity/custom_barcode_item.h"

namespace scalink {
namespace {

TSDKRAMFieldDynArray CustomBarcodeFields()
{
    // ID only places the row: it has no codec and no bytes of its own.
    TSDKRAMFieldDynArray fields = {SetFieldInfo(u"ID", nullptr, nullptr, 0, 0)};
    for (int32_t k = 1; k <= 8; ++k) {
        const std::u16string n = IntText(k);
        // Each k takes two bytes. For example, k = 3 puts Type3 at offset 4 and Value3 at offset
        // 5, so eight pairs fill the 16-byte slot.
        fields.push_back(SetFieldInfo(u"Type" + n, &TMySysData::SetBIN, &TMySysData::GetBIN, 2 * (k - 1), 1));
        fields.push_back(SetFieldInfo(u"Value" + n, &TMySysData::SetBIN, &TMySysData::GetBIN, 2 * k - 1, 1));
    }
    return fields;
}

const SlotTableLayout kCustomBarcodeLayout = {
    0xD527, 0x6526, {u"ID", 100, 51, 256, 16, 51}, &CustomBarcodeFields,
};

}  // namespace

TSDKSttpCustomBarcodeItem::TSDKSttpCustomBarcodeItem(TSDKTaskContext* SttpProtocol)
    : SlotTableItem(SttpProtocol, kCustomBarcodeLayout)
{
}

}  // namespace scalink
