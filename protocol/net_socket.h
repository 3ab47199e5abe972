// The library's one socket interface (IPv4, UDP and TCP), the same on every platform: POSIX sockets
// with poll on Linux (net_socket_posix.cpp), Winsock on Windows (net_socket_win32.cpp). No call throws;
// a failed call reports one of our own error codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace scalink {

enum class TNetError : uint8_t {
    None,
    WouldBlock,   // nothing to receive now, or the wait ran out
    Interrupted,  // a signal ended the call; try again
    Refused,      // a UDP send earlier found no listener (ICMP port unreachable)
    Other,
};

// An IPv4 address (first octet in the most significant byte) and a port.
struct TNetEndpoint {
    uint32_t Addr = 0;
    uint16_t Port = 0;
};

// Dotted-quad text and a port; nothing when the text is not an IPv4 address.
std::optional<TNetEndpoint> MakeNetEndpoint(const std::u16string& Host, uint16_t Port);

// The system's text for the error of the last failed socket call on this thread.
std::string NetLastErrorText();

struct TNetResult {
    size_t Bytes = 0;  // bytes moved; 0 with None: an empty datagram, or the end of a stream
    TNetError Error = TNetError::None;
    bool Ok() const { return Error == TNetError::None; }
};

class TNetSocket {
public:
    TNetSocket() = default;
    ~TNetSocket() { Close(); }
    TNetSocket(TNetSocket&& Other) noexcept
        : FHandle(std::exchange(Other.FHandle, -1)), FReceiveWaitMs(Other.FReceiveWaitMs), FSendWaitMs(Other.FSendWaitMs)
    {
    }
    TNetSocket& operator=(TNetSocket&& Other) noexcept
    {
        if (this != &Other) {
            Close();
            FHandle = std::exchange(Other.FHandle, -1);
            FReceiveWaitMs = Other.FReceiveWaitMs;
            FSendWaitMs = Other.FSendWaitMs;
        }
        return *this;
    }
    TNetSocket(const TNetSocket&) = delete;
    TNetSocket& operator=(const TNetSocket&) = delete;

    // A UDP socket that may send to broadcast addresses; invalid when the system refuses one.
    static TNetSocket OpenUdp();
    // A TCP connection to Peer within TimeoutMs; later sends wait at most TimeoutMs each. Invalid when
    // the connection fails.
    static TNetSocket ConnectTcp(const TNetEndpoint& Peer, int TimeoutMs);
    // The serving side (the scale emulator). A UDP socket bound to At; Shared lets other sockets bind
    // the same address and port (every listener on a broadcast address gets its own copy).
    static TNetSocket BindUdp(const TNetEndpoint& At, bool Shared);
    // A non-blocking TCP listener on At that no other socket can take over while it lives.
    static TNetSocket ListenTcp(const TNetEndpoint& At, int Backlog);
    // A connection waiting on a listener, or an invalid socket when none is. Sends on it wait at most
    // SendWaitMs each for room.
    TNetSocket Accept(TNetEndpoint& Peer, int SendWaitMs);
    // The system's handle (file descriptor or SOCKET), for waiting on many sockets at once.
    intptr_t Handle() const { return FHandle; }

    bool Valid() const { return FHandle != -1; }
    void Close();

    // UDP: from now on only Peer's datagrams arrive, and Send goes to Peer.
    bool ConnectUdp(const TNetEndpoint& Peer);
    // One datagram to To (UDP, unconnected).
    TNetResult SendTo(const void* Data, size_t Size, const TNetEndpoint& To);
    // UDP connected: one datagram. TCP: the whole buffer, or an error after which the stream is unusable.
    TNetResult Send(const void* Data, size_t Size);
    // Whatever is there now, without waiting: one datagram, or stream bytes.
    TNetResult Receive(void* Buffer, size_t Size);
    TNetResult ReceiveFrom(void* Buffer, size_t Size, TNetEndpoint& From);
    // One datagram of a connected UDP socket, waiting up to TimeoutMs (0: only what is there now).
    TNetResult ReceiveWithin(void* Buffer, size_t Size, int TimeoutMs);
    // Whether something can be received (or an error is pending) within TimeoutMs (negative counts as 0).
    bool WaitReadable(int TimeoutMs);

private:
    explicit TNetSocket(intptr_t Handle) : FHandle(Handle) {}

    intptr_t FHandle = -1;    // a file descriptor, or a Winsock SOCKET
    int FReceiveWaitMs = -1;  // the receive time-out set on the socket, where the platform uses one
    int FSendWaitMs = 0;      // how long one TCP send may wait, where the platform waits itself
};

}  // namespace scalink
