// Sale records (data type 17, "UPDeleteWaterRecord"): 128-byte records uploaded in batches after
// a count request, and the delete that clears them on the scale.
#pragma once

#include "items/device/record_batch_item.h"

namespace scalink {

inline constexpr uint16_t kCmdSaleCount = 0x6553;
inline constexpr uint16_t kCmdSaleUpload = 0x6554;
inline constexpr uint16_t kCmdSaleDelete = 0xD552;
inline constexpr int32_t kSaleRecordSize = 128;

class TSDKSttpUpDeleteWaterItem : public TSDKSttpRecordBatchItem {
public:
    explicit TSDKSttpUpDeleteWaterItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    // Ends with progress 0 once Index reaches the scale's count (at once when the count failed).
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The count answer's number of records, or 0 when the answer is none.
    static int32_t SaleCountOf(const TMyBytes& Answer);

protected:
    // The fields in table order, each followed by a tab; prices divided by 10 to the record's own
    // DecimalPlaces.
    std::optional<std::u16string> ExportLineOf(const uint8_t* Record) override;
    // The scale counted more records than it sends.
    uint32_t EndOfLogCode() const override { return SDK_ERR_SHORT_DATA; }

private:
    int32_t FDecimalPlacesOffset = 0;
};

}  // namespace scalink
