// The parameter file (data type 12291) and the hotkey file (12292) of touch-screen scales, which
// differ only in their commands. Download: packet 0 holds the file size (big-endian), packets 1 to n
// the file in 1024-byte chunks, packet n + 1 the file's MD5 as 32 lower-case hexadecimal characters.
// Upload: the scale answers request 0 with the size, requests 1 to n with the chunks and request
// n + 1 with the MD5, which is checked against the bytes received.
#pragma once

#include "items/custom_item.h"


namespace scalink {

class TStream;

class TSDKSttpTouchFileItem : public TSDKSttpCustomItem {
public:
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;

    int32_t FTotalLength = 0;  // download: the file's size; upload: the size the scale announced

protected:
    TSDKSttpTouchFileItem(TSDKTaskContext* SttpProtocol, uint16_t DownCmd, uint16_t UpCmd);

private:
    uint16_t FDownCmd;
    uint16_t FUpCmd;
    TMyBytes FReceived;  // upload: the file as received so far
};

class TSDKSttpTouchParamSetingItem : public TSDKSttpTouchFileItem {
public:
    explicit TSDKSttpTouchParamSetingItem(TSDKTaskContext* SttpProtocol);
};

class TSDKSttpTouchScaleHotKeyItem : public TSDKSttpTouchFileItem {
public:
    explicit TSDKSttpTouchScaleHotKeyItem(TSDKTaskContext* SttpProtocol);
};

// The data of packet Index of a file sent as its size, its chunks and its MD5 (Total = chunks + 2):
// index 0 the size as 4 big-endian bytes, 1 .. Total - 2 the 1024-byte chunks (the last one shorter),
// Total - 1 the MD5 of the whole file as 32 lower-case hexadecimal characters.
TMyBytes SizeChunksMd5Data(TStream& File, int32_t Size, int32_t Index, int32_t Total);

inline constexpr uint16_t kCmdTouchParamDown = 0x4007;
inline constexpr uint16_t kCmdTouchParamUp = 0x5007;
inline constexpr uint16_t kCmdTouchHotkeyDown = 0x4008;
inline constexpr uint16_t kCmdTouchHotkeyUp = 0x5008;
inline constexpr int32_t kTouchFileChunk = 1024;

}  // namespace scalink
