/*
 * Sends Sttp requests over one UDP socket and collects the answers, either from any sender
 * (unconnected, each answer tagged with its sender's address and port) or only from the configured
 * peer once ConnectToPeer has succeeded. Every receive path reads into the shared FRecvData buffer
 * and copies the datagram out before the next receive overwrites it. The retry loops differ in
 * order: GetData sends and then waits on each attempt, ReceiveDataInto waits first and resends
 * only after silence, and ReceiveDataPaced resends at a fixed pause until a total deadline.
 * GetData, GetDeviceData, ReceiveDataInto and ReceiveDataPaced call CheckInterNet on the host when
 * no answer comes.
 */
#include "protocol/udp_client.h"

#include "protocol/deadline.h"
#include "protocol/icmp_echo.h"
#include "protocol/sttp_frame.h"
#include "support/ip_address.h"

#include <algorithm>

namespace scalink {

// OpenUdp may fail and leave an invalid socket; the send and receive paths check Valid() and then
// send nothing or report no answer.
TSDKUDPClientClass::TSDKUDPClientClass(const std::u16string& Host, uint16_t Port)
    : TSDKSocketClientClass(Host, Port),
      FUDPClient(TNetSocket::OpenUdp()),
      FRecvData(kRecvBufferSize)  // the per-datagram buffer
{
}

TSDKUDPClientClass::TSDKUDPClientClass(uint32_t Host, uint16_t Port)
    : TSDKUDPClientClass(AddrToText(Host), Port)
{
}

// The endpoint is resolved anew on each call, and FConnected takes the ConnectUdp result, so a
// failed connect clears it and SendData falls back to SendTo.
bool TSDKUDPClientClass::ConnectToPeer()
{
    const auto peer = MakeNetEndpoint(FHost, FPort);
    if (!FUDPClient.Valid() || !peer) return false;
    FConnected = FUDPClient.ConnectUdp(*peer);
    return FConnected;
}

// A failed send is not reported; it shows only as a missing answer. Unconnected, FHost and FPort
// are resolved at every send, so a change to them applies to the next datagram.
void TSDKUDPClientClass::SendData(const TMyBytes& SendData)
{
    if (FConnected) {
        FUDPClient.Send(SendData.data(), SendData.size());
        return;
    }
    const auto to = MakeNetEndpoint(FHost, FPort);
    if (!FUDPClient.Valid() || !to) return;
    FUDPClient.SendTo(SendData.data(), SendData.size(), *to);
}

size_t TSDKUDPClientClass::ReceiveFromPeer(int32_t TimeOut)
{
    // One deadline covers the whole call, so skipped datagrams do not extend the wait: with
    // TimeOut 500 and a damaged datagram at 300 ms, the next wait is 200 ms.
    const TDeadline deadline(TimeOut);
    for (;;) {
        const int left = deadline.RemainingMs();
        const TNetResult got = FUDPClient.ReceiveWithin(FRecvData.data(), FRecvData.size(), left);
        // A datagram damaged on the way is no answer either: judged as the scale's, its changed
        // bytes would end a transfer or, in an upload, be written to the file as a record.
        if (got.Bytes > 0 && !IsDamagedFrame(FRecvData.data(), got.Bytes)) return got.Bytes;
        // Checked after the receive, so a good datagram already queued when the deadline passes is
        // still taken; with no time left nothing more is waited for.
        if (left <= 0) return 0;
        // An empty datagram is no answer, nor is the port-unreachable notice of an earlier send; a
        // signal only interrupts the wait.
        if (got.Ok() || got.Error == TNetError::Interrupted || got.Error == TNetError::Refused) continue;
        return 0;  // the time-out or a real error
    }
}

std::optional<TBytesPack> TSDKUDPClientClass::ReceiveOne(int32_t TimeOut)
{
    if (!FUDPClient.Valid()) return std::nullopt;
    if (FConnected) {
        const size_t n = ReceiveFromPeer(TimeOut);
        if (n == 0) return std::nullopt;
        return TBytesPack{FHost, FPort,
                          TMyBytes(FRecvData.begin(), FRecvData.begin() + static_cast<long>(n))};
    }
    const TDeadline deadline(TimeOut);
    // The loop ends when WaitReadable gives up within the remaining time; WouldBlock after a
    // readiness report only means another wait.
    while (FUDPClient.WaitReadable(deadline.RemainingMs())) {
        TNetEndpoint from;
        const TNetResult got = FUDPClient.ReceiveFrom(FRecvData.data(), FRecvData.size(), from);
        if (got.Bytes > 0) {
            TBytesPack pack;
            pack.Addr = AddrToText(from.Addr);
            pack.Port = from.Port;
            pack.Data.assign(FRecvData.begin(), FRecvData.begin() + static_cast<std::ptrdiff_t>(got.Bytes));
            return pack;
        }
        // An empty datagram is no answer; an ICMP error from an earlier send (port unreachable) is
        // reported here too and is no answer either.
        if (!got.Ok() && got.Error != TNetError::WouldBlock && got.Error != TNetError::Interrupted &&
            got.Error != TNetError::Refused)
            return std::nullopt;
    }
    return std::nullopt;
}

// A TryCount of 0 or less sends nothing and goes straight to CheckInterNet with an empty result.
TMyBytes TSDKUDPClientClass::GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount)
{
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        this->SendData(SendData);
        if (auto pack = ReceiveOne(TimeOut)) return std::move(pack->Data);
    }
    CheckInterNet(FHost);
    return {};
}

// One send, then every datagram is collected until a wait of TimeOut passes in silence or IsLast
// accepts the newest one. The time-out restarts for each datagram, so many answers lengthen the
// call; there is no resend.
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
    // The answer is labelled with the address that was asked rather than the sender's, which
    // matters when FHost is a broadcast address.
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
    // The connected path copies straight into Answer, reusing its memory, instead of building a
    // TBytesPack first.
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

bool TSDKUDPClientClass::ReceiveDataInto(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount,
                                         TMyBytes& Answer)
{
    // Listening comes before each resend, so an answer to an earlier send is still taken. With
    // TryCount 3 the order is wait, resend, wait, resend, wait, resend, then give up.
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
    // The TimeOut argument is unused. The floor of 1 ms keeps a zero or negative ResendMs from
    // turning this into a loop of zero-length waits.
    const int32_t pause = std::max(ResendMs, 1);
    for (;;) {
        // Each wait is the shorter of the pause and the patience left. With ResendMs 40 and
        // TotalMs 100: wait 40, resend, wait 40, resend, wait 20, expired, with Resends ending at
        // 2.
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
