// Sttp over TCP: one connection per client object, opened on first use, the stream cut into packets
// by their headers.
#pragma once

#include "protocol/socket_client.h"
#include "protocol/net_socket.h"

namespace scalink {

class TSDKTCPClientClass : public TSDKSocketClientClass {
public:
    TSDKTCPClientClass(const std::u16string& Host, uint16_t Port);
    TSDKTCPClientClass(uint32_t Host, uint16_t Port);

    void SendData(const TMyBytes& SendData) override;
    TMyBytes GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount) override;
    TBytesPackDynArray GetDatas(const TMyBytes& SendData, int32_t TimeOut,
                                const TSDKLastAnswer& IsLast = {}) override;
    TBytesPackDynArray GetDeviceData(const TMyBytes& SendData, int32_t TimeOut) override;
    TMyBytes ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool retry) override;
    bool ReceiveOnly(int32_t TimeOut, TMyBytes& Answer) override;

    bool Connected() const { return FTCPClient.Valid(); }

private:
    // Connects (time-out SyncTimeOut) unless connected; false when that fails.
    bool EnsureConnected();
    void Disconnect() { FTCPClient.Close(); }
    // One whole packet, or empty when it does not arrive within the time-out.
    TMyBytes RecvOnePacket(int32_t TimeOut);
    // Exactly len more bytes appended to out, each wait up to TimeOut ms.
    bool ReadExactly(TMyBytes& out, size_t len, int32_t TimeOut);

    TNetSocket FTCPClient;
};

}  // namespace scalink
