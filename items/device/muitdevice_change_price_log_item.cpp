/*
 * Reads the 256-byte price-change log with prices and names. It reuses the plain log's 8-digit
 * leading fields, then adds BCD prices and a 100-byte name. For uploads it takes the price
 * decimals from the scale. Each record is exported through the plain log's ExportLineOf inside a
 * codec scope, so BCDPrice divides by those decimals instead of the default 2.
 */
#include "items/device/muitdevice_change_price_log_item.h"

#include "items/device/record_codecs.h"

namespace scalink {

TSDKSttpMuitdeviceChangePriceLogItem::TSDKSttpMuitdeviceChangePriceLogItem(TSDKTaskContext* SttpProtocol)
    : TSDKSttpNewChangePriceLogItem(SttpProtocol, kCmdPriceLog45Upload, kPriceLog45RecordSize)
{
    // Fields come first, because StartUpload writes their names as the header and does nothing
    // when there are none.
    TSDKSttpMuitdeviceChangePriceLogItem::InitFields();
    // Read only for uploads; otherwise the default of 2 stays.
    if (ExecParams().ProcType == ptUp) FUnitPriceDecimals = DeviceInfo().AUnitPriceDot;
    StartUpload();
}

void TSDKSttpMuitdeviceChangePriceLogItem::InitFields()
{
    // Calls the batch base directly, skipping the plain log's switch on Support_LFCode_Count; this
    // layout does not depend on it.
    TSDKSttpRecordBatchItem::InitFields();
    using C = TRecordCodecs;
    FFields = LeadingFields8();
    // Clerk ends at byte 16, so the prices start at 17: 17+6=23, 23+6=29, 29+100=129, 129+6=135,
    // 135+6=141, and 141+115=256 fills the record.
    FFields.insert(FFields.end(), {SetFieldInfo(u"OriginalUnitPrice", nullptr, &C::BCDPrice, 17, 6),
                                   SetFieldInfo(u"DiscountedUnitPrice", nullptr, &C::BCDPrice, 23, 6),
                                   SetFieldInfo(u"Name", nullptr, &TMySysData::GetASC, 29, 100),
                                   SetFieldInfo(u"totalPrice", nullptr, &C::BCDPrice, 129, 6),
                                   SetFieldInfo(u"totalPriceBeforeDiscount", nullptr, &C::BCDPrice, 135, 6),
                                   SetFieldInfo(kFieldNameReserve, nullptr, nullptr, 141, 115)});
}

std::optional<std::u16string> TSDKSttpMuitdeviceChangePriceLogItem::ExportLineOf(const uint8_t* Record)
{
    TRecordCodecContext context;
    context.PriceDecimals = FUnitPriceDecimals;
    // The scope lasts until the return, so every codec that reads CurrentRecordCodecContext during
    // the base call sees these decimals; a BCD 001234 with 2 decimals gives 12.34.
    const TRecordCodecScope scope(context);
    return TSDKSttpNewChangePriceLogItem::ExportLineOf(Record);
}

}  // namespace scalink
