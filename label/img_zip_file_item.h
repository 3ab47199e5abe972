// A zip file of product images (data type 12288). Download: the file in numbered 1024-byte chunks
// from chunk 0, without a size header. Upload: the size, the chunks, and a closing answer with the
// file's MD5, compared with what was written. Delete: one request.
#pragma once

#include "items/commodity/chunked_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdZipDown = 0x4001;
inline constexpr uint16_t kCmdZipUp = 0x5001;
inline constexpr uint16_t kCmdZipDelete = 0x9001;

class TSDKSttpImgZipFileItem : public ChunkedFileItem {
public:
    explicit TSDKSttpImgZipFileItem(TSDKTaskContext* SttpProtocol)
        : ChunkedFileItem(SttpProtocol, kCmdZipDown, kCmdZipDelete, /*SizePacket=*/false)
    {
        PrepareTransfer();
    }

    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

private:
    // The closing answer: its text against the MD5 of the export file.
    TSDKSttpRecvCheck CheckWrittenFile(int32_t Index, const TMyBytes& Data);
};

}  // namespace scalink
