// Label files (data type 8194): the label definition file itself, compressed and kept by the scale
// under the label number so that the design can be fetched back. Download in 512-byte blocks after a
// header block, upload into the export file byte for byte, and stream mode for the data cache.
#pragma once

#include "label/label_data_item.h"

namespace scalink {

class TSDKSttpLabelFileItem : public TSDKSttpLabelDataItem {
public:
    explicit TSDKSttpLabelFileItem(TSDKTaskContext* SttpProtocol);
    // Stream mode; raises EStreamError when the file cannot be read.
    explicit TSDKSttpLabelFileItem(const std::u16string& AFileName);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // Builds the payload of the whole label definition file into FTotalData and FTotal (blocks with
    // the header block); FLabelNo from the first label row. A payload too large for a label file
    // leaves FTotal 0 and the download reports it.
    void InitTotalData();

    // The label number an upload fetches: the export file's name without folder and last
    // extension, as an integer (leading zeros allowed); 1 when it is none.
    static int32_t LabelNoFromFileName(const std::u16string& FileName);

    int64_t FTotalLength = 0;

protected:
    // Stream mode over Definition, the content that stands for the file AFileName.
    TSDKSttpLabelFileItem(const std::u16string& AFileName, TMyBytes Definition);

    TMyBytes PageData(int32_t Index) const override;
    TMyBytes PagePacket(int32_t Index) const override;

private:
    TSDKSttpRecvCheck CheckDirectory(const TMyBytes& Answer);
    TSDKSttpRecvCheck StoreBlock(int32_t Index, const TMyBytes& Answer);
    // Inflates the payload into the export file; false (code reported, file emptied) when it is damaged.
    bool Unpack(int32_t Index);
    void EmptyExportFile();
};

}  // namespace scalink
