#include "protocol/tcp_client.h"

#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/ip_address.h"

namespace scalink {

TSDKTCPClientClass::TSDKTCPClientClass(const std::u16string& Host, uint16_t Port) : TSDKSocketClientClass(Host, Port)
{
}

TSDKTCPClientClass::TSDKTCPClientClass(uint32_t Host, uint16_t Port) : TSDKTCPClientClass(AddrToText(Host), Port) {}

bool TSDKTCPClientClass::EnsureConnected()
{
    if (FTCPClient.Valid()) return true;
    const auto peer = MakeNetEndpoint(FHost, FPort);
    if (!peer) return false;
    // A write that cannot go out within the connect time-out fails instead of hanging on a peer that
    // stopped reading.
    FTCPClient = TNetSocket::ConnectTcp(*peer, TimeOutParams().SyncTimeOut);
    return FTCPClient.Valid();
}

void TSDKTCPClientClass::SendData(const TMyBytes& SendData)
{
    if (!EnsureConnected()) return;
    if (!FTCPClient.Send(SendData.data(), SendData.size()).Ok())
        Disconnect();  // the next operation connects again
}

bool TSDKTCPClientClass::ReadExactly(TMyBytes& out, size_t len, int32_t TimeOut)
{
    size_t have = 0;
    const size_t start = out.size();
    out.resize(start + len);
    while (have < len) {
        if (!FTCPClient.WaitReadable(TimeOut)) return false;
        const TNetResult got = FTCPClient.Receive(out.data() + start + have, len - have);
        if (got.Bytes > 0) {
            have += got.Bytes;
        } else if (got.Ok() || (got.Error != TNetError::WouldBlock && got.Error != TNetError::Interrupted)) {
            return false;  // closed by the peer, or a socket error
        }
    }
    return true;
}

TMyBytes TSDKTCPClientClass::RecvOnePacket(int32_t TimeOut)
{
    if (!FTCPClient.Valid() || !FTCPClient.WaitReadable(TimeOut)) return {};
    TMyBytes packet;
    packet.reserve(kSttpHeaderSize);
    bool whole = ReadExactly(packet, kSttpHeaderSize, TimeOut);
    if (whole) {
        const size_t dataLen = (size_t{packet[11]} << 8) | packet[12];
        if (dataLen > 0) whole = ReadExactly(packet, dataLen + 2, TimeOut);
    }
    if (!whole) {
        // The rest of a cut packet may still arrive and would be read as the next header: start
        // afresh on a new connection instead.
        Disconnect();
        return {};
    }
    return packet;
}

TMyBytes TSDKTCPClientClass::GetData(const TMyBytes& SendData, int32_t TimeOut, int32_t TryCount)
{
    if (!EnsureConnected()) return {};
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        this->SendData(SendData);
        TMyBytes packet = RecvOnePacket(TimeOut);
        if (!packet.empty()) return packet;
    }
    return {};
}

TBytesPackDynArray TSDKTCPClientClass::GetDeviceData(const TMyBytes& SendData, int32_t TimeOut)
{
    if (!EnsureConnected()) return {};
    this->SendData(SendData);
    TMyBytes packet = RecvOnePacket(TimeOut);
    if (packet.empty()) return {};
    return {TBytesPack{FHost, FPort, std::move(packet)}};
}

TBytesPackDynArray TSDKTCPClientClass::GetDatas(const TMyBytes& SendData, int32_t TimeOut,
                                                const TSDKLastAnswer&)
{
    return GetDeviceData(SendData, TimeOut);  // a connection has one peer: its answer is the last
}

bool TSDKTCPClientClass::ReceiveOnly(int32_t TimeOut, TMyBytes& Answer)
{
    Answer = EnsureConnected() ? RecvOnePacket(TimeOut) : TMyBytes{};
    return !Answer.empty();
}

TMyBytes TSDKTCPClientClass::ReceiveData(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount, bool)
{
    if (!EnsureConnected()) return {};
    for (int32_t attempt = 0; attempt < TryCount; ++attempt) {
        TMyBytes packet = RecvOnePacket(TimeOut);
        if (!packet.empty()) return packet;
        SendData(AData);
    }
    return {};
}

}  // namespace scalink
