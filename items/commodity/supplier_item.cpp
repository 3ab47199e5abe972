/*
 * Defines the supplier table only as data: SupplierFields maps each record's columns to BIN or ASC
 * codecs at fixed offsets, and kSupplierLayout passes them, with the record size, commands and
 * count position, to RowTableItem, which does the transfer.
 */
#include "items/commodity/supplier_item.h"

#include "items/commodity/table_steps.h"

namespace scalink {
namespace {

TSDKRAMFieldDynArray SupplierFields()
{
    // The fields tile the 1024 bytes without a gap: address ends at 634, and the reserve, which
    // has no codec, runs 390 bytes to 1024.
    return {
        BinField(u"id", 0, 4),
        AscField(u"taxRegistrationNumber", 4, 20),
        BinField(u"taxRegistrationType", 24, 1),
        AscField(u"name", 25, 128),
        BinField(u"animalInspectionType", 153, 1),
        AscField(u"animalInspectionCode", 154, 32),
        AscField(u"administrativeAreaLevel1", 186, 64),
        AscField(u"administrativeAreaLevel2", 250, 64),
        AscField(u"administrativeAreaLevel3", 314, 64),
        AscField(u"address", 378, 256),
        SetFieldInfo(u"Reserve", nullptr, nullptr, 634, 390),
    };
}

// The supplier count is the tenth number of the record-count answer (bytes 18-19).
const RowTableLayout kSupplierLayout = {1024, 0x8002, 0x9002, 0xA002, 9, &SupplierFields};

}  // namespace

TSDKSttpSupplierItem::TSDKSttpSupplierItem(TSDKTaskContext* SttpProtocol)
    : RowTableItem(SttpProtocol, kSupplierLayout)
{
}

}  // namespace scalink
