// Label backgrounds (data type 8193): the background elements of a label definition file painted on
// one monochrome picture of the label's size, packed 8 dots to a byte without row alignment and sent
// in 256-byte pages under the label number. Download, a one-request upload, and stream mode.
#pragma once

#include "label/label_data_item.h"

namespace scalink {

class TSDKSttpLabelBackGroundItem : public TSDKSttpLabelDataItem {
public:
    explicit TSDKSttpLabelBackGroundItem(TSDKTaskContext* SttpProtocol);
    // Stream mode; raises EStreamError when the file cannot be read and std::length_error when the
    // label is larger than a picture may be.
    explicit TSDKSttpLabelBackGroundItem(const std::u16string& AFileName);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // Paints and packs the picture into FTotalData, FTotal pages; sets FLabelNo.
    void InitTotalData();

    // Width and height of the painted picture in dots.
    int32_t PictureWidth() const { return FPictureWidth; }
    int32_t PictureHeight() const { return FPictureHeight; }

protected:
    // Stream mode over Definition, the content that stands for the file AFileName.
    TSDKSttpLabelBackGroundItem(const std::u16string& AFileName, TMyBytes Definition);

    TMyBytes PageData(int32_t Index) const override;
    TMyBytes PagePacket(int32_t Index) const override;

private:
    int32_t FPictureWidth = 0;
    int32_t FPictureHeight = 0;
};

}  // namespace scalink
