#include "protocol/net_socket.h"

// Winsock first: the other two build on it.
#include <winsock2.h>

#include <mswsock.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace scalink {

namespace {

// Winsock starts with the first socket, never in DllMain; it stays up until the process ends.
bool WinsockStarted()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data;
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

SOCKET Sock(intptr_t Handle)
{
    return static_cast<SOCKET>(Handle);
}

bool IsDatagram(SOCKET Socket)
{
    int type = 0;
    int len = sizeof type;
    return getsockopt(Socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &len) == 0 &&
           type == SOCK_DGRAM;
}

TNetResult Failure(SOCKET Socket, size_t Size)
{
    switch (WSAGetLastError()) {
        case WSAEWOULDBLOCK:
            return {0, TNetError::WouldBlock};
        case WSAEINTR:
            return {0, TNetError::Interrupted};
        // A longer datagram is cut to the buffer, as on Linux.
        case WSAEMSGSIZE:
            return {Size, TNetError::None};
        // On a UDP socket both report the port-unreachable notice of an earlier send.
        case WSAECONNREFUSED:
            return {0, TNetError::Refused};
        case WSAECONNRESET:
            return {0, IsDatagram(Socket) ? TNetError::Refused : TNetError::Other};
        default:
            return {0, TNetError::Other};
    }
}

TNetResult Outcome(SOCKET Socket, int N, size_t Size)
{
    return N >= 0 ? TNetResult{static_cast<size_t>(N), TNetError::None} : Failure(Socket, Size);
}

sockaddr_in SockAddr(const TNetEndpoint& Endpoint)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(Endpoint.Port);
    addr.sin_addr.s_addr = htonl(Endpoint.Addr);
    return addr;
}

int Chunk(size_t Size)
{
    return static_cast<int>(std::min<size_t>(Size, 0x7FFFFFFF));
}

// select on one socket: readable when Read, else writable (or failed: how Winsock reports a connect
// that did not succeed). A read wait needs no failed set: an error makes the socket readable, and the
// receive then reports it; and asking for it costs Wine a socket-error query per wait.
bool Wait(SOCKET Socket, bool Read, int TimeoutMs)
{
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(Socket, &ready);
    FD_SET(Socket, &failed);
    const int ms = std::max(TimeoutMs, 0);
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    return select(0, Read ? &ready : nullptr, Read ? nullptr : &ready, Read ? nullptr : &failed, &limit) > 0;
}

bool MakeNonBlocking(SOCKET Socket)
{
    u_long on = 1;
    return ioctlsocket(Socket, FIONBIO, &on) == 0;
}

// Windows would otherwise end the next receive on a UDP socket with WSAECONNRESET after a send to a
// closed port.
void NoResetAfterUnreachable(SOCKET Socket)
{
    BOOL report = FALSE;
    DWORD returned = 0;
    WSAIoctl(Socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr, nullptr);
}

}  // namespace

std::optional<TNetEndpoint> MakeNetEndpoint(const std::u16string& Host, uint16_t Port)
{
    std::string narrow;
    for (char16_t c : Host) {
        if (c == 0 || c > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    in_addr addr{};
    if (!WinsockStarted() || inet_pton(AF_INET, narrow.c_str(), &addr) != 1) return std::nullopt;
    return TNetEndpoint{ntohl(addr.s_addr), Port};
}

std::string NetLastErrorText()
{
    const int error = WSAGetLastError();
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return (message.empty() ? "socket error" : message) + " (" + std::to_string(error) + ")";
}

void TNetSocket::Close()
{
    if (FHandle != -1) closesocket(Sock(FHandle));
    FHandle = -1;
}

// Sockets are non-blocking and every wait is a select with a time-out (SO_RCVTIMEO would leave a
// Winsock socket in an undefined state after a time-out).
TNetSocket TNetSocket::OpenUdp()
{
    if (!WinsockStarted()) return {};
    const SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return {};
    TNetSocket socket(static_cast<intptr_t>(s));
    if (!MakeNonBlocking(s)) return {};
    const BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    NoResetAfterUnreachable(s);
    socket.FSendWaitMs = 1000;
    return socket;
}

TNetSocket TNetSocket::ConnectTcp(const TNetEndpoint& Peer, int TimeoutMs)
{
    if (!WinsockStarted()) return {};
    const SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return {};
    TNetSocket socket(static_cast<intptr_t>(s));
    if (!MakeNonBlocking(s)) return {};
    const sockaddr_in addr = SockAddr(Peer);
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK || !Wait(s, false, TimeoutMs)) return {};
        int error = 0;
        int len = sizeof error;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) != 0 || error != 0)
            return {};
    }
    socket.FSendWaitMs = std::max(TimeoutMs, 1);
    return socket;
}

namespace {

// A non-blocking socket bound to At with Option (SO_REUSEADDR or SO_EXCLUSIVEADDRUSE) set first
// when given; INVALID_SOCKET (the error kept for NetLastErrorText) on failure.
SOCKET BoundSocket(int Type, int Protocol, const TNetEndpoint& At, int Option)
{
    if (!WinsockStarted()) return INVALID_SOCKET;
    const SOCKET s = WSASocketW(AF_INET, Type, Protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return s;
    const BOOL on = TRUE;
    if (Option != 0) setsockopt(s, SOL_SOCKET, Option, reinterpret_cast<const char*>(&on), sizeof on);
    const sockaddr_in addr = SockAddr(At);
    if (!MakeNonBlocking(s) || bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int error = WSAGetLastError();
        closesocket(s);
        WSASetLastError(error);
        return INVALID_SOCKET;
    }
    return s;
}

}  // namespace

TNetSocket TNetSocket::BindUdp(const TNetEndpoint& At, bool Shared)
{
    const SOCKET s = BoundSocket(SOCK_DGRAM, IPPROTO_UDP, At, Shared ? SO_REUSEADDR : 0);
    if (s == INVALID_SOCKET) return {};
    TNetSocket socket(static_cast<intptr_t>(s));
    NoResetAfterUnreachable(s);
    socket.FSendWaitMs = 1000;
    return socket;
}

TNetSocket TNetSocket::ListenTcp(const TNetEndpoint& At, int Backlog)
{
    // Without SO_EXCLUSIVEADDRUSE another program could bind the same address and port with
    // SO_REUSEADDR and take over the connections.
    const SOCKET s = BoundSocket(SOCK_STREAM, IPPROTO_TCP, At, SO_EXCLUSIVEADDRUSE);
    if (s == INVALID_SOCKET) return {};
    TNetSocket socket(static_cast<intptr_t>(s));
    if (listen(s, Backlog) != 0) return {};
    return socket;
}

TNetSocket TNetSocket::Accept(TNetEndpoint& Peer, int SendWaitMs)
{
    sockaddr_in from{};
    int len = sizeof from;
    const SOCKET s = accept(Sock(FHandle), reinterpret_cast<sockaddr*>(&from), &len);
    if (s == INVALID_SOCKET) return {};
    // Accepted sockets take the listener's non-blocking mode; sends wait with select.
    TNetSocket socket(static_cast<intptr_t>(s));
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    if (!MakeNonBlocking(s)) return {};
    Peer = TNetEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    socket.FSendWaitMs = std::max(SendWaitMs, 1);
    return socket;
}

bool TNetSocket::ConnectUdp(const TNetEndpoint& Peer)
{
    const sockaddr_in addr = SockAddr(Peer);
    return Valid() && connect(Sock(FHandle), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
}

TNetResult TNetSocket::SendTo(const void* Data, size_t Size, const TNetEndpoint& To)
{
    const sockaddr_in addr = SockAddr(To);
    const SOCKET s = Sock(FHandle);
    int n = sendto(s, static_cast<const char*>(Data), Chunk(Size), 0,
                   reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK && Wait(s, false, FSendWaitMs))
        n = sendto(s, static_cast<const char*>(Data), Chunk(Size), 0,
                   reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    return Outcome(s, n, 0);
}

TNetResult TNetSocket::Send(const void* Data, size_t Size)
{
    const SOCKET s = Sock(FHandle);
    size_t sent = 0;
    while (sent < Size) {
        const int n = send(s, static_cast<const char*>(Data) + sent, Chunk(Size - sent), 0);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        // A full send buffer: wait as long as one blocking send may take, then give up.
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK && Wait(s, false, FSendWaitMs)) continue;
        return n < 0 ? Failure(s, 0) : TNetResult{sent, TNetError::Other};
    }
    return {sent, TNetError::None};
}

TNetResult TNetSocket::Receive(void* Buffer, size_t Size)
{
    const SOCKET s = Sock(FHandle);
    return Outcome(s, recv(s, static_cast<char*>(Buffer), Chunk(Size), 0), Size);
}

TNetResult TNetSocket::ReceiveFrom(void* Buffer, size_t Size, TNetEndpoint& From)
{
    const SOCKET s = Sock(FHandle);
    sockaddr_in from{};
    int fromLen = sizeof from;
    const int n =
        recvfrom(s, static_cast<char*>(Buffer), Chunk(Size), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    const TNetResult result = Outcome(s, n, Size);
    if (result.Ok()) From = TNetEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    return result;
}

TNetResult TNetSocket::ReceiveWithin(void* Buffer, size_t Size, int TimeoutMs)
{
    if (TimeoutMs > 0 && !WaitReadable(TimeoutMs)) return {0, TNetError::WouldBlock};
    return Receive(Buffer, Size);
}

bool TNetSocket::WaitReadable(int TimeoutMs)
{
    return Wait(Sock(FHandle), true, TimeoutMs);
}

}  // namespace scalink
