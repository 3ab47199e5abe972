/*
 * Moves PLU extra records between import/export lines and the scale; each 512-byte record holds
 * one PLU's five timed discounts. The constructor takes the price multiple from the device's price
 * decimals. Each record conversion opens a TPLUCodecScope carrying that multiple, so the discount
 * price codec reads it through CurrentPLUCodecContext. Download, upload and delete each drive the
 * shared step helpers with their own command, and every task's row count is capped at
 * kMaxRowsPerTask.
 */
#include "items/commodity/plu_extra_item.h"

#include "items/commodity/row_table_item.h"
#include "items/commodity/table_steps.h"
#include "items/decimal_text.h"
#include "items/field_codec_names.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <string>

namespace scalink {
namespace {

const TMyBytes kUploadRequestData = {0x00, 0x01};
// Block n starts at 5 + 24*(n-1), right after the 4-byte LFCode and the 1-byte discountStrategy.
// The five blocks end at byte 125, where the reserve begins.
constexpr int32_t kDiscountBlocks = 5;
constexpr int32_t kDiscountBlockSize = 24;
constexpr int32_t kFirstDiscountBlock = 5;

const TSDKCodecNameRegistrar kDiscountPriceName(
    &TSDKSttpPLUExtraItem::ImportDiscountPrice, &TSDKSttpPLUExtraItem::ExportDiscountPrice, "DiscountPrice",
    "thousandths of the currency unit (\".\" for decimals): divided by "
    "1000, rounded to two decimals half away from zero, then to the "
    "scale's price decimals half to even, as 12 BCD digits; exported "
    "times 1000");

}  // namespace

void TSDKSttpPLUExtraItem::ImportDiscountPrice(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                               uint32_t)
{
    // Text with no number leaves units at 0, so the field is written as zero.
    int64_t units = 0;
    if (std::optional<TDecimalText> value = ParseDecimalText(sValue, u'.')) {
        // Hundredths of the price: value / 1000 * 100, i.e. value / 10.
        --value->Exponent;
        // For example, "12345" thousandths becomes 1234.5 hundredths, which rounds half away from
        // zero to 1235, i.e. 12.35.
        const int64_t hundredths = ScaleDecimal(*value, 1, TRounding::HalfAwayFromZero);
        TDecimalText price;
        price.Negative = hundredths < 0;
        price.Digits = static_cast<uint64_t>(hundredths < 0 ? -hundredths : hundredths);
        price.Exponent = -2;
        // Second rounding, to the scale's decimals. With a multiple of 10, 12.35 gives 123.5,
        // which rounds half to even to 124; with 100 it gives 1235.
        units = ScaleDecimal(price, CurrentPLUCodecContext().UnitPriceMultiple, TRounding::HalfEven);
    }
    // BCD carries no sign, so a negative price throws instead of being stored.
    if (units < 0) throw EConvertError("a negative number has no packed-decimal form");
    TMySysData::SetBCDValue(static_cast<uint64_t>(units), lpData, nSize);
}

std::u16string TSDKSttpPLUExtraItem::ExportDiscountPrice(const uint8_t* lpData, int32_t nSize, uint32_t)
{
    int64_t units = 0;
    TryParseInt64(TMySysData::GetBCD(lpData, nSize, 0), units);
    // 12 BCD digits times 1000 stay far inside 64 bits.
    return FormatScaledDecimal(units * 1000, CurrentPLUCodecContext().UnitPriceMultiple, u'.');
}

TSDKSttpPLUExtraItem::TSDKSttpPLUExtraItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpPLUExtraItem::InitFields();
    if (!HasTask()) return;
    // Down and up pass records through the price codec and so need the multiple; delete sends one
    // command and needs none.
    switch (ExecParams().ProcType) {
        case ptDown:
            FUnitPriceMultiple = PLUPriceMultiple(DeviceInfo().AUnitPriceDot);
            SynchronizeTime();
            IndexImportLines();
            break;
        case ptUp:
            FUnitPriceMultiple = PLUPriceMultiple(DeviceInfo().AUnitPriceDot);
            WriteExportHeader();
            FTotal = UPDataCountAt(GetUPDataCount(), kPLUExtraCountSlot);
            break;
        case ptDel:
            FTotal = 1;
            break;
        default:
            break;
    }
    // The cap applies to every action, including an upload count reported by the device.
    FTotal = std::min(FTotal, kMaxRowsPerTask);
}

void TSDKSttpPLUExtraItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields.push_back(BinField(u"LFCode", 0, 4));
    FFields.push_back(BinField(u"discountStrategy", 4, 1));
    // Within each block: flag at +0, price at +1 (6 bytes), rate at +7 (4 bytes), start and end
    // date-times at +11 and +17 (6 bytes each), week mask at +23. Together these fill exactly 24
    // bytes.
    for (int32_t n = 1; n <= kDiscountBlocks; ++n) {
        const int32_t base = kFirstDiscountBlock + kDiscountBlockSize * (n - 1);
        // A one-character suffix is enough only because blocks are numbered 1 to 5.
        const std::u16string suffix(1, static_cast<char16_t>(u'0' + n));
        FFields.push_back(BinField((u"discountFlag" + suffix).c_str(), base, 1));
        FFields.push_back(SetFieldInfo(u"discountUnitPrice" + suffix, &ImportDiscountPrice,
                                       &ExportDiscountPrice, base + 1, 6));
        FFields.push_back(BinField((u"discountUnitRate" + suffix).c_str(), base + 7, 4));
        FFields.push_back(SetFieldInfo(u"discountStartDate" + suffix, &TPLUCodecs::ImportDateTime,
                                       &TPLUCodecs::ExportDateTime, base + 11, 6));
        FFields.push_back(SetFieldInfo(u"discountEndDate" + suffix, &TPLUCodecs::ImportDateTime,
                                       &TPLUCodecs::ExportDateTime, base + 17, 6));
        FFields.push_back(BinField((u"discountWeekMask" + suffix).c_str(), base + 23, 1));
    }
    // The reserve has no codecs; its 387 bytes run from 125 to 511, completing the 512-byte
    // record.
    FFields.push_back(SetFieldInfo(kFieldNameReserve, nullptr, nullptr, 125, 387));
}

void TSDKSttpPLUExtraItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    TSDKSttpCustomItem::DescribeColumns(Columns);
    Columns.Notes =
        "One 512-byte record per line, the PLU's five timed discounts; a task moves at most 20000.";
}

// Only the multiple is set. The separator and the flag keep their defaults, so row rejections from
// codecs are not reported.
TPLUCodecContext TSDKSttpPLUExtraItem::CodecContext() const
{
    TPLUCodecContext context;
    context.UnitPriceMultiple = FUnitPriceMultiple;
    return context;
}

TSDKSttpSendResult TSDKSttpPLUExtraItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const TPLUCodecContext context = CodecContext();
    // The scope must stay open across DownloadStep, where the record is encoded, and it closes on
    // return.
    TPLUCodecScope scope(context);
    return DownloadStep(Index, Data, kCmdPLUExtraDown, kPLUExtraRecordSize);
}

TSDKSttpRecvCheck TSDKSttpPLUExtraItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult TSDKSttpPLUExtraItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    return UploadStep(Index, Data, kCmdPLUExtraUp, kUploadRequestData);
}

TSDKSttpRecvCheck TSDKSttpPLUExtraItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdPLUExtraUp, kPLUExtraRecordSize, [this](const TMyBytes& Payload) {
        const TPLUCodecContext context = CodecContext();
        // The scope is opened inside the callback, so it covers the conversion of each received
        // payload into an export line.
        TPLUCodecScope scope(context);
        AppendExportLine(
            RecordToExportLine(Payload, FFields, static_cast<int32_t>(FFields.size()), 0, DeviceCodePage()));
    });
}

TSDKSttpSendResult TSDKSttpPLUExtraItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Index is passed into the frame; ptDel sets FTotal to 1, so one delete command is issued.
    Data = Package(kCmdPLUExtraDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpPLUExtraItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmDeleteAnswer(*this, Index, Data);
}

}  // namespace scalink
