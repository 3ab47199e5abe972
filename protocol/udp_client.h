// Sttp over UDP. The socket may send to a directed broadcast address and receives from any sender.
#pragma once

#include "protocol/socket_client.h"
#include "protocol/socket_fd.h"

#include <optional>

namespace scalink {

class TSDKUDPClientClass : public TSDKSocketClientClass {
public:
    static constexpr size_t kRecvBufferSize = 8192;  // longer datagrams are cut to this

    TSDKUDPClientClass(const std::u16string& Host, uint16_t Port);
    TSDKUDPClientClass(uint32_t Host, uint16_t Port);

    void SendData(const TMyBytes& SendData) override;
    TMyBytes GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount) override;
    TBytesPackDynArray GetDatas(const TMyBytes& SendData, int32_t TimeOut) override;
    TBytesPackDynArray GetDeviceData(const TMyBytes& SendData, int32_t TimeOut) override;
    TMyBytes ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool retry) override;

private:
    // One non-empty datagram within TimeOut ms, or nothing.
    std::optional<TBytesPack> ReceiveOne(int32_t TimeOut);

    TSocketFd FUDPClient;
    TMyBytes FRecvData;
};

}  // namespace scalink
