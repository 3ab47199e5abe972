// The scale's configuration file (data type 49), moved whole in either direction and deleted. Its
// numbers are little-endian. Download: packet 0 holds 0 and the file size, packet k the number k and
// the file's k-th piece of 1024 bytes; the scale echoes k. Upload: the scale answers request 0 with
// the size and request k with k and the k-th piece of 1020 bytes.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpConfigItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpConfigItem(TSDKTaskContext* SttpProtocol);

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    int32_t FTotalLength = 0;  // download: the file's size; upload: the size the scale announced

private:
    // The answer's echo of the packet number: continue, wait for another answer, or stop (reported).
    TSDKSttpRecvCheck JudgeEcho(int32_t Index, const TMyBytes& Payload);

    int64_t FWritten = 0;  // upload: bytes written to the export file
};

inline constexpr uint16_t kCmdConfigDown = 0x8003;
inline constexpr uint16_t kCmdConfigUp = 0x9003;
inline constexpr uint16_t kCmdConfigDel = 0xA003;
inline constexpr int32_t kConfigDownPiece = 1024;
inline constexpr int32_t kConfigUpPiece = 1020;

}  // namespace scalink
