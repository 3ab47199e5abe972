// The scale's free-text files: custom text (data type 39, converted into the scale's code page
// before it is sent), custom text 2 (46) and text (44), both sent byte for byte; the text file can
// also be read back. All are sent like the hotkey file, in 1024-byte chunks, and deleted with one
// request.
#pragma once

#include "items/commodity/chunked_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdCustomTextDown = 0xD537;
inline constexpr uint16_t kCmdCustomTextDelete = 0xD547;
inline constexpr uint16_t kCmdCustomText2 = 0x8004;  // download and delete alike
inline constexpr uint16_t kCmdTextDown = 0x401F;
inline constexpr uint16_t kCmdTextDelete = 0x4014;
inline constexpr uint16_t kCmdTextUp = 0x6540;
// Bytes of the file in one upload answer.
inline constexpr int32_t kTextUploadChunkSize = 1020;

class TSDKSttpCustomTextItem : public ChunkedFileItem {
public:
    explicit TSDKSttpCustomTextItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;
};

class TSDKSttpCustomText2Item : public ChunkedFileItem {
public:
    explicit TSDKSttpCustomText2Item(TSDKTaskContext* SttpProtocol);
};

class TSDKSttpTextItem : public ChunkedFileItem {
public:
    explicit TSDKSttpTextItem(TSDKTaskContext* SttpProtocol);
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
};

// Text in SourceCodePage re-encoded into DestCodePage as a whole, so that no character is cut; a
// leading byte-order mark is dropped, characters DestCodePage cannot hold become "?".
TMyBytes ConvertTextFile(const TMyBytes& Source, int32_t SourceCodePage, int32_t DestCodePage);

}  // namespace scalink
