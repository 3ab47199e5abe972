// Product images that the scale checks by MD5 before taking them (data type 43). The import file
// has a header line and one row per image, the image file's path in the first cell. For each row
// the scale is asked whether it holds an image of that name and MD5; only when it answers 1 is the
// image sent: a header chunk with size, name and MD5, then 1020-byte chunks, all under the row's
// Param with the chunk number in the data. Delete removes every image with one request.
#pragma once

#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdImgMD5Ask = 0x401C;
inline constexpr uint16_t kCmdImgMD5Send = 0x401D;
inline constexpr uint16_t kCmdImgMD5Delete = 0x401E;
inline constexpr int32_t kImgMD5ChunkSize = 1020;

class TSDKSttpImgMD5Item : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpImgMD5Item(TSDKTaskContext* SttpProtocol);

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    int32_t mode = 0;          // 0: asking, 1: sending the image
    TMyBytes getFileNamedata;  // the image's name without folder, in the scale's code page
    int32_t getFileNameLen = 0;
    TMyBytes getMD5data;  // its MD5 text
    int32_t getMD5Len = 0;

private:
    // Reads row Param's image: name, MD5, size; false (reported) when it cannot be read or named.
    bool ReadRowImage(int32_t Param);
    // N, name, M, MD5: the part the ask and the header chunk share.
    TMyBytes NameAndMd5() const;

    std::u16string FImagePath;
};

}  // namespace scalink
