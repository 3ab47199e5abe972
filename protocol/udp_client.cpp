#include "protocol/udp_client.h"

#include "protocol/icmp_echo.h"
#include "protocol/sttp_frame.h"
#include "support/ip_address.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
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

bool TSDKUDPClientClass::ConnectToPeer()
{
    const auto addr = MakeSockAddr(FHost, FPort);
    if (!FUDPClient.Valid() || !addr) return false;
    FConnected = ::connect(FUDPClient.Get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) == 0;
    return FConnected;
}

void TSDKUDPClientClass::SendData(const TMyBytes& SendData)
{
    if (FConnected) {
        ::send(FUDPClient.Get(), SendData.data(), SendData.size(), 0);
        return;
    }
    const auto addr = MakeSockAddr(FHost, FPort);
    if (!FUDPClient.Valid() || !addr) return;
    ::sendto(FUDPClient.Get(), SendData.data(), SendData.size(), 0, reinterpret_cast<const sockaddr*>(&*addr),
             sizeof *addr);
}

bool TSDKUDPClientClass::SetReceiveTimeOut(int32_t TimeOut)
{
    if (TimeOut == FSocketTimeOut) return true;
    const timeval tv{TimeOut / 1000, static_cast<suseconds_t>(TimeOut % 1000) * 1000};
    if (::setsockopt(FUDPClient.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
    FSocketTimeOut = TimeOut;
    return true;
}

size_t TSDKUDPClientClass::ReceiveFromPeer(int32_t TimeOut)
{
    // A blocking receive with the socket's own time-out: no poll call per exchange.
    const TDeadline deadline(TimeOut);
    for (;;) {
        const int left = deadline.RemainingMs();
        if (left > 0 && !SetReceiveTimeOut(left)) return 0;
        const ssize_t n = ::recv(FUDPClient.Get(), FRecvData.data(), FRecvData.size(), left > 0 ? 0 : MSG_DONTWAIT);
        // A datagram damaged on the way is no answer either: judged as the scale's, its changed
        // bytes would end a transfer or, in an upload, be written to the file as a record.
        if (n > 0 && !IsDamagedFrame(FRecvData.data(), static_cast<size_t>(n))) return static_cast<size_t>(n);
        if (left <= 0) return 0;
        // An empty datagram is no answer, nor is the port-unreachable notice of an earlier send; a
        // signal only interrupts the wait.
        if (n >= 0 || errno == EINTR || errno == ECONNREFUSED) continue;
        return 0;  // the time-out (EAGAIN) or a real error
    }
}

std::optional<TBytesPack> TSDKUDPClientClass::ReceiveOne(int32_t TimeOut)
{
    if (!FUDPClient.Valid()) return std::nullopt;
    if (FConnected) {
        const size_t n = ReceiveFromPeer(TimeOut);
        if (n == 0) return std::nullopt;
        return TBytesPack{FHost, FPort, TMyBytes(FRecvData.begin(), FRecvData.begin() + static_cast<long>(n))};
    }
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

TBytesPackDynArray TSDKUDPClientClass::GetDatas(const TMyBytes& SendData, int32_t TimeOut,
                                                const TSDKLastAnswer& IsLast)
{
    TBytesPackDynArray result;
    this->SendData(SendData);
    while (auto pack = ReceiveOne(TimeOut)) {
        result.push_back(std::move(*pack));
        if (IsLast && IsLast(result.back())) break;
    }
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
    TMyBytes answer;
    ReceiveDataInto(AData, TimeOut, TryCount, answer);
    return answer;
}

bool TSDKUDPClientClass::ReceiveAnswer(int32_t TimeOut, TMyBytes& Answer)
{
    if (FConnected) {
        const size_t n = ReceiveFromPeer(TimeOut);
        if (n == 0) return false;
        Answer.assign(FRecvData.begin(), FRecvData.begin() + static_cast<long>(n));
        return true;
    }
    auto pack = ReceiveOne(TimeOut);
    if (!pack) return false;
    Answer = std::move(pack->Data);
    return true;
}

bool TSDKUDPClientClass::ReceiveDataInto(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, TMyBytes& Answer)
{
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        if (ReceiveAnswer(TimeOut, Answer)) return true;
        this->SendData(AData);
    }
    CheckInterNet(FHost);
    Answer.clear();
    return false;
}

bool TSDKUDPClientClass::ReceiveOnly(int32_t TimeOut, TMyBytes& Answer)
{
    if (ReceiveAnswer(TimeOut, Answer)) return true;
    Answer.clear();
    return false;
}

bool TSDKUDPClientClass::ReceiveDataPaced(const TMyBytes& AData, int32_t ResendMs, int32_t, int32_t TotalMs,
                                          TMyBytes& Answer, int32_t& Resends)
{
    Resends = 0;
    const TDeadline patience(TotalMs);
    const int32_t pause = std::max(ResendMs, 1);
    for (;;) {
        if (ReceiveAnswer(std::min(pause, patience.RemainingMs()), Answer)) return true;
        if (patience.Expired()) break;
        this->SendData(AData);
        ++Resends;
    }
    CheckInterNet(FHost);
    Answer.clear();
    return false;
}

}  // namespace scalink
