// Sttp over UDP. Unconnected, the socket may send to a directed broadcast address and receives from
// any sender; connected to one peer (a task's scale), the kernel drops datagrams from anyone else and
// an exchange costs one send and one receive call.
#pragma once

#include "protocol/socket_client.h"
#include "protocol/net_socket.h"

#include <optional>

namespace scalink {

class TSDKUDPClientClass : public TSDKSocketClientClass {
public:
    static constexpr size_t kRecvBufferSize = 8192;  // longer datagrams are cut to this

    TSDKUDPClientClass(const std::u16string& Host, uint16_t Port);
    TSDKUDPClientClass(uint32_t Host, uint16_t Port);
    // Connects the socket to Host:Port: only that peer's datagrams are received from then on, and
    // SetPort no longer changes where datagrams go. False when Host is no address.
    bool ConnectToPeer();
    bool ConnectedToPeer() const { return FConnected; }

    void SendData(const TMyBytes& SendData) override;
    TMyBytes GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount) override;
    TBytesPackDynArray GetDatas(const TMyBytes& SendData, int32_t TimeOut,
                                const TSDKLastAnswer& IsLast = {}) override;
    TBytesPackDynArray GetDeviceData(const TMyBytes& SendData, int32_t TimeOut) override;
    TMyBytes ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool retry) override;
    bool ReceiveDataInto(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, TMyBytes& Answer) override;
    bool ReceiveDataPaced(const TMyBytes& AData, int32_t ResendMs, int32_t TimeOut, int32_t TotalMs,
                          TMyBytes& Answer, int32_t& Resends) override;
    bool ReceiveOnly(int32_t TimeOut, TMyBytes& Answer) override;

private:
    // One non-empty datagram within TimeOut ms, or nothing.
    std::optional<TBytesPack> ReceiveOne(int32_t TimeOut);
    // One answer within TimeOut ms into Answer (memory reused).
    bool ReceiveAnswer(int32_t TimeOut, TMyBytes& Answer);
    // Connected: the length of one non-empty datagram received into FRecvData within TimeOut ms, or 0.
    size_t ReceiveFromPeer(int32_t TimeOut);

    TNetSocket FUDPClient;
    TMyBytes FRecvData;
    bool FConnected = false;
};

}  // namespace scalink
