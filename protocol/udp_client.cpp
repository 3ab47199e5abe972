#include "protocol/udp_client.h"

#include "protocol/icmp_echo.h"
#include "support/ip_address.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

namespace scalink {

TSDKUDPClientClass::TSDKUDPClientClass(const std::u16string& Host, uint16_t Port)
    : TSDKSocketClientClass(Host, Port),
      FUDPClient(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)),
      FRecvData(kRecvBufferSize)
{
    if (FUDPClient.Valid()) {
        // A network-section search goes to a directed broadcast address.
        const int on = 1;
        ::setsockopt(FUDPClient.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // The kernel's own queue keeps its default size: the 8192 bytes are the per-datagram buffer,
        // and a search answered by many scales at once needs room for all of their answers.
    }
}

TSDKUDPClientClass::TSDKUDPClientClass(uint32_t Host, uint16_t Port) : TSDKUDPClientClass(AddrToText(Host), Port) {}

void TSDKUDPClientClass::SendData(const TMyBytes& SendData)
{
    const auto addr = MakeSockAddr(FHost, FPort);
    if (!FUDPClient.Valid() || !addr) return;
    ::sendto(FUDPClient.Get(), SendData.data(), SendData.size(), 0, reinterpret_cast<const sockaddr*>(&*addr),
             sizeof *addr);
}

std::optional<TBytesPack> TSDKUDPClientClass::ReceiveOne(int32_t TimeOut)
{
    if (!FUDPClient.Valid()) return std::nullopt;
    const TDeadline deadline(TimeOut);
    while (WaitReadable(FUDPClient.Get(), deadline.RemainingMs())) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(FUDPClient.Get(), FRecvData.data(), FRecvData.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n > 0) {
            TBytesPack pack;
            pack.Addr = AddrToText(ntohl(from.sin_addr.s_addr));
            pack.Port = ntohs(from.sin_port);
            pack.Data.assign(FRecvData.begin(), FRecvData.begin() + n);
            return pack;
        }
        // An empty datagram is no answer; an ICMP error from an earlier send (port unreachable) is
        // reported here too and is no answer either.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNREFUSED)
            return std::nullopt;
    }
    return std::nullopt;
}

TMyBytes TSDKUDPClientClass::GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount)
{
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        this->SendData(SendData);
        if (auto pack = ReceiveOne(TimeOut)) return std::move(pack->Data);
    }
    CheckInterNet(FHost);
    return {};
}

TBytesPackDynArray TSDKUDPClientClass::GetDatas(const TMyBytes& SendData, int32_t TimeOut)
{
    TBytesPackDynArray result;
    this->SendData(SendData);
    while (auto pack = ReceiveOne(TimeOut)) result.push_back(std::move(*pack));
    return result;
}

TBytesPackDynArray TSDKUDPClientClass::GetDeviceData(const TMyBytes& SendData, int32_t TimeOut)
{
    this->SendData(SendData);
    auto pack = ReceiveOne(TimeOut);
    if (!pack) {
        CheckInterNet(FHost);
        return {};
    }
    pack->Addr = FHost;
    pack->Port = FPort;
    return {std::move(*pack)};
}

TMyBytes TSDKUDPClientClass::ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool)
{
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        if (auto pack = ReceiveOne(TimeOut)) return std::move(pack->Data);
        this->SendData(AData);
    }
    CheckInterNet(FHost);
    return {};
}

}  // namespace scalink
