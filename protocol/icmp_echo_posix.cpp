/*
 * Sends one ICMP echo request over a datagram ICMP socket, then waits on one deadline for any echo
 * reply. A bad host, a refused socket or a send or receive error returns false.
 */
#include "protocol/icmp_echo.h"

#include "protocol/socket_fd.h"

#include <netinet/ip_icmp.h>
#include <sys/socket.h>

#include <cstring>

namespace scalink {

bool SendIcmpEcho(const std::u16string& Host, int TimeOutMs)
{
    const auto addr = MakeSockAddr(Host, 0);
    if (!addr) return false;
    TSocketFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!fd.Valid()) return false;  // net.ipv4.ping_group_range excludes us

    // The kernel fills in the identifier and the checksum of a datagram ICMP socket.
    icmphdr request{};
    request.type = ICMP_ECHO;
    // Only the sequence is set, in network byte order.
    request.un.echo.sequence = htons(1);
    if (::sendto(fd.Get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) < 0)
        return false;

    const TDeadline deadline(TimeOutMs);
    // Each wait gets only the time left, so skipped datagrams do not stretch the total past
    // TimeOutMs.
    while (WaitReadable(fd.Get(), deadline.RemainingMs())) {
        uint8_t reply[256];
        const ssize_t n = ::recv(fd.Get(), reply, sizeof reply, MSG_DONTWAIT);
        if (n >= static_cast<ssize_t>(sizeof(icmphdr))) {
            icmphdr header;
            std::memcpy(&header, reply, sizeof header);
            if (header.type == ICMP_ECHOREPLY) return true;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
    }
    return false;
}

}  // namespace scalink
