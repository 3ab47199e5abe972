// Label formats (data type 8192): the label's size and the device elements the scale draws itself,
// as 32-byte element records in 256-byte pages under the label number. Download, a one-request
// upload, and stream mode for the data cache.
#pragma once

#include "label/label_data_item.h"

namespace scalink {

class TSDKSttpLabelFormatItem : public TSDKSttpLabelDataItem {
public:
    explicit TSDKSttpLabelFormatItem(TSDKTaskContext* SttpProtocol);
    // Stream mode; raises EStreamError when the file cannot be read.
    explicit TSDKSttpLabelFormatItem(const std::u16string& AFileName);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // Builds FTotalData, FTotal and FLabelNo from the label definition file.
    void InitTotalData();

protected:
    // Stream mode over Definition, the content that stands for the file AFileName.
    TSDKSttpLabelFormatItem(const std::u16string& AFileName, TMyBytes Definition);

    TMyBytes PageData(int32_t Index) const override;
    TMyBytes PagePacket(int32_t Index) const override;
};

}  // namespace scalink
