// The scale's operation log (data type 21): 32-byte records of who sent which command when,
// uploaded in batches, at most 8000.
#pragma once

#include "items/device/record_batch_item.h"

namespace scalink {

inline constexpr uint16_t kCmdOperationLogUpload = 0x65F0;
inline constexpr int32_t kOperationLogRecordSize = 32;

class TSDKSttpLogItem : public TSDKSttpRecordBatchItem {
public:
    explicit TSDKSttpLogItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;

protected:
    // The fields; none when they say nothing (an all-zero record).
    std::optional<std::u16string> ExportLineOf(const uint8_t* Record) override;
};

}  // namespace scalink
