// The price-change log (data type 24): 32-byte records uploaded in batches of the scale's choosing,
// at most 8000, each line led by the scale's address; and the delete that clears the log.
#pragma once

#include "items/device/record_batch_item.h"

namespace scalink {

inline constexpr uint16_t kCmdPriceLogUpload = 0x65F1;
inline constexpr uint16_t kCmdPriceLogDelete = 0xD553;
inline constexpr int32_t kPriceLogRecordSize = 32;
// Uploads of the price-change and operation logs stop after this many records.
inline constexpr int32_t kLogRecordCap = 8000;

class TSDKSttpNewChangePriceLogItem : public TSDKSttpRecordBatchItem {
public:
    explicit TSDKSttpNewChangePriceLogItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The 8-digit layout's exported fields, Src to Clerk (bytes 0 to 16), which both forms share.
    static TSDKRAMFieldDynArray LeadingFields8();

    // The Src of the record most recently exported.
    int32_t getFirstSrc = 0;

protected:
    // For the multi-device form: its own command and record size; the caller fills the fields and
    // then calls StartUpload.
    TSDKSttpNewChangePriceLogItem(TSDKTaskContext* SttpProtocol, uint16_t UpCmd, int32_t RecordSize);
    // For ptUp on a scale with a layout: the header "IP" + the field names, and the cap.
    void StartUpload();

    // The scale's address, a tab and the fields; none when the fields say nothing.
    std::optional<std::u16string> ExportLineOf(const uint8_t* Record) override;
    // A first record with Src 0: the scale has no log.
    bool IsEmptyLog(const uint8_t* Record) const override { return Record[0] == 0; }
};

}  // namespace scalink
