/*
 * Implements the socket interface with POSIX file descriptors held in FHandle. errno is turned
 * into TNetError by Failure and Outcome, which must run right after the failing call. Plain
 * receives use MSG_DONTWAIT and never block. ReceiveWithin blocks with SO_RCVTIMEO, which is
 * cached in FReceiveWaitMs. TCP connects are made non-blocking so poll can bound them. Sockets
 * from a connect or an accept are then left blocking, and SO_SNDTIMEO bounds each of their sends.
 */
#include "protocol/net_socket.h"

#include "protocol/socket_fd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace scalink {

namespace {

// A handle always holds a file descriptor here, so narrowing it back to int loses nothing.
int Fd(intptr_t Handle)
{
    return static_cast<int>(Handle);
}

TNetResult Failure()
{
    switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return {0, TNetError::WouldBlock};
        case EINTR:
            return {0, TNetError::Interrupted};
        case ECONNREFUSED:
            return {0, TNetError::Refused};
        default:
            return {0, TNetError::Other};
    }
}

// Zero bytes still counts as success: an empty datagram or the end of a stream.
TNetResult Outcome(ssize_t n)
{
    return n >= 0 ? TNetResult{static_cast<size_t>(n), TNetError::None} : Failure();
}

// Endpoints are kept in host byte order and converted only here.
sockaddr_in SockAddr(const TNetEndpoint& Endpoint)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(Endpoint.Port);
    addr.sin_addr.s_addr = htonl(Endpoint.Addr);
    return addr;
}

}  // namespace

std::optional<TNetEndpoint> MakeNetEndpoint(const std::u16string& Host, uint16_t Port)
{
    const auto addr = MakeSockAddr(Host, Port);
    if (!addr) return std::nullopt;
    return TNetEndpoint{ntohl(addr->sin_addr.s_addr), Port};
}

// Reads errno, so it must be called before anything else can overwrite it.
std::string NetLastErrorText()
{
    return std::strerror(errno);
}

void TNetSocket::Close()
{
    if (FHandle != -1) ::close(Fd(FHandle));
    FHandle = -1;
    // The cached receive time-out goes with the descriptor, so a new socket gets SO_RCVTIMEO set
    // on first use.
    FReceiveWaitMs = -1;
}

TNetSocket TNetSocket::OpenUdp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    // A network-section search goes to a directed broadcast address. The kernel's own queue keeps its
    // default size: a search answered by many scales at once needs room for all of their answers.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return TNetSocket(fd);
}

TNetSocket TNetSocket::ConnectTcp(const TNetEndpoint& Peer, int TimeoutMs)
{
    // The socket starts non-blocking, so connect returns at once and poll can enforce TimeoutMs.
    TNetSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.Valid()) return {};
    const int fd = Fd(socket.FHandle);
    const sockaddr_in addr = SockAddr(Peer);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) < 0) {
        // Returning an invalid socket destroys the local one, which closes the descriptor.
        if (errno != EINPROGRESS) return {};
        const TDeadline deadline(TimeoutMs);
        int rc;
        do {
            pollfd pfd{fd, POLLOUT, 0};
            // After EINTR, poll restarts with only the time left on the deadline.
            rc = ::poll(&pfd, 1, deadline.RemainingMs());
        } while (rc < 0 && errno == EINTR);
        if (rc <= 0) return {};
        int error = 0;
        socklen_t len = sizeof error;
        // Being writable does not mean connected. SO_ERROR holds the connect's real outcome.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) < 0 || error != 0) return {};
    }
    // Reads wait with poll; a write that cannot go out within the connect time-out fails instead of
    // hanging on a peer that stopped reading.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // 2500 ms gives a send time-out of {2 s, 500000 µs}. Zero or negative becomes 1 ms, because a
    // zero SO_SNDTIMEO would mean waiting forever.
    const int ms = std::max(TimeoutMs, 1);
    const timeval sendTimeOut{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeOut, sizeof sendTimeOut);
    socket.FSendWaitMs = ms;
    return socket;
}

namespace {

// A socket of type bound to At, with SO_REUSEADDR when Reuse; -1 (errno set) on failure.
int BoundSocket(int Type, const TNetEndpoint& At, bool Reuse)
{
    const int fd = ::socket(AF_INET, Type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    if (Reuse) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in addr = SockAddr(At);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) < 0) {
        // errno is saved across close, so NetLastErrorText reports the bind failure.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

TNetSocket TNetSocket::BindUdp(const TNetEndpoint& At, bool Shared)
{
    const int fd = BoundSocket(SOCK_DGRAM, At, Shared);
    return fd < 0 ? TNetSocket() : TNetSocket(fd);
}

TNetSocket TNetSocket::ListenTcp(const TNetEndpoint& At, int Backlog)
{
    // SO_REUSEADDR only lets a restarted server bind past its old connections in TIME_WAIT; Linux
    // never lets two listeners share the address.
    TNetSocket socket(BoundSocket(SOCK_STREAM | SOCK_NONBLOCK, At, true));
    // When listen fails the socket goes out of scope and closes its descriptor.
    if (!socket.Valid() || ::listen(Fd(socket.FHandle), Backlog) < 0) return {};
    return socket;
}

TNetSocket TNetSocket::Accept(TNetEndpoint& Peer, int SendWaitMs)
{
    sockaddr_in from{};
    socklen_t len = sizeof from;
    // The listener is non-blocking, so with no pending connection accept4 fails at once and the
    // result is invalid. Without SOCK_NONBLOCK the accepted socket blocks, and SO_SNDTIMEO below
    // bounds its sends.
    TNetSocket socket(::accept4(Fd(FHandle), reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC));
    if (!socket.Valid()) return {};
    Peer = TNetEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    const int ms = std::max(SendWaitMs, 1);
    const timeval sendTimeOut{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(Fd(socket.FHandle), SOL_SOCKET, SO_SNDTIMEO, &sendTimeOut, sizeof sendTimeOut);
    socket.FSendWaitMs = ms;
    return socket;
}

bool TNetSocket::ConnectUdp(const TNetEndpoint& Peer)
{
    const sockaddr_in addr = SockAddr(Peer);
    // On UDP, connect only fixes the default peer and the source filter. Nothing goes over the
    // wire.
    return Valid() && ::connect(Fd(FHandle), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
}

TNetResult TNetSocket::SendTo(const void* Data, size_t Size, const TNetEndpoint& To)
{
    const sockaddr_in addr = SockAddr(To);
    return Outcome(
        ::sendto(Fd(FHandle), Data, Size, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr));
}

TNetResult TNetSocket::Send(const void* Data, size_t Size)
{
    size_t sent = 0;
    // send may take only part of the buffer, so it loops until all of it has gone or an error
    // stops it.
    while (sent < Size) {
        const ssize_t n =
            ::send(Fd(FHandle), static_cast<const char*>(Data) + sent, Size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A send that runs past SO_SNDTIMEO fails with EAGAIN and is reported as WouldBlock.
        // Failure reports 0 bytes, even when part of the buffer went out.
        if (n <= 0) return n < 0 ? Failure() : TNetResult{sent, TNetError::Other};
        sent += static_cast<size_t>(n);
    }
    return {sent, TNetError::None};
}

TNetResult TNetSocket::Receive(void* Buffer, size_t Size)
{
    // MSG_DONTWAIT makes this one call non-blocking even on a blocking socket.
    return Outcome(::recv(Fd(FHandle), Buffer, Size, MSG_DONTWAIT));
}

TNetResult TNetSocket::ReceiveFrom(void* Buffer, size_t Size, TNetEndpoint& From)
{
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n =
        ::recvfrom(Fd(FHandle), Buffer, Size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
    // From is written only when a datagram arrived.
    if (n >= 0) From = TNetEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    return Outcome(n);
}

TNetResult TNetSocket::ReceiveWithin(void* Buffer, size_t Size, int TimeoutMs)
{
    // A blocking receive with the socket's own time-out, set only when it changes: no poll call per
    // exchange.
    if (TimeoutMs <= 0) return Receive(Buffer, Size);
    // SO_RCVTIMEO is set only when the time-out changes: 500 ms becomes {0 s, 500000 µs}.
    if (TimeoutMs != FReceiveWaitMs) {
        const timeval tv{TimeoutMs / 1000, static_cast<suseconds_t>(TimeoutMs % 1000) * 1000};
        if (::setsockopt(Fd(FHandle), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
            return {0, TNetError::Other};
        FReceiveWaitMs = TimeoutMs;
    }
    // When the time-out runs out, recv fails with EAGAIN and the result is WouldBlock.
    return Outcome(::recv(Fd(FHandle), Buffer, Size, 0));
}

bool TNetSocket::WaitReadable(int TimeoutMs)
{
    // The qualified name reaches the free function, not this member of the same name.
    return scalink::WaitReadable(Fd(FHandle), TimeoutMs);
}

}  // namespace scalink
