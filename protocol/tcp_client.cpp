#include "protocol/tcp_client.h"

#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/ip_address.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>

namespace scalink {

TSDKTCPClientClass::TSDKTCPClientClass(const std::u16string& Host, uint16_t Port) : TSDKSocketClientClass(Host, Port)
{
}

TSDKTCPClientClass::TSDKTCPClientClass(uint32_t Host, uint16_t Port) : TSDKTCPClientClass(AddrToText(Host), Port) {}

bool TSDKTCPClientClass::EnsureConnected()
{
    if (FTCPClient.Valid()) return true;
    const auto addr = MakeSockAddr(FHost, FPort);
    if (!addr) return false;
    TSocketFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) return false;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) < 0) {
        if (errno != EINPROGRESS) return false;
        const TDeadline deadline(TimeOutParams().SyncTimeOut);
        int rc;
        do {
            pollfd pfd{fd.Get(), POLLOUT, 0};
            rc = ::poll(&pfd, 1, deadline.RemainingMs());
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0) return false;
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &len) < 0 || error != 0) return false;
    }
    // Reads wait with poll; a write that cannot go out within the connect time-out fails instead of
    // hanging on a peer that stopped reading.
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    const int ms = std::max(TimeOutParams().SyncTimeOut, 1);
    const timeval sendTimeOut{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeOut, sizeof sendTimeOut);
    FTCPClient = std::move(fd);
    return true;
}

void TSDKTCPClientClass::SendData(const TMyBytes& SendData)
{
    if (!EnsureConnected()) return;
    size_t sent = 0;
    while (sent < SendData.size()) {
        const ssize_t n = ::send(FTCPClient.Get(), SendData.data() + sent, SendData.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Disconnect();  // the next operation connects again
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

bool TSDKTCPClientClass::ReadExactly(TMyBytes& out, size_t len, int32_t TimeOut)
{
    size_t have = 0;
    const size_t start = out.size();
    out.resize(start + len);
    while (have < len) {
        if (!WaitReadable(FTCPClient.Get(), TimeOut)) return false;
        const ssize_t n = ::recv(FTCPClient.Get(), out.data() + start + have, len - have, MSG_DONTWAIT);
        if (n > 0) {
            have += static_cast<size_t>(n);
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return false;  // closed by the peer, or a socket error
        }
    }
    return true;
}

TMyBytes TSDKTCPClientClass::RecvOnePacket(int32_t TimeOut)
{
    if (!FTCPClient.Valid() || !WaitReadable(FTCPClient.Get(), TimeOut)) return {};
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
