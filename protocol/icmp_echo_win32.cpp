#include "protocol/icmp_echo.h"

#include "protocol/net_socket.h"

#include <windows.h>
#include <winsock2.h>

// In this order: icmpapi.h uses the types iphlpapi.h declares.
#include <iphlpapi.h>

#include <icmpapi.h>

namespace scalink {

bool SendIcmpEcho(const std::u16string& Host, int TimeOutMs)
{
    const auto peer = MakeNetEndpoint(Host, 0);
    if (!peer) return false;
    const HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE) return false;
    char request[8] = "scalink";
    // Room for one reply, its data and an ICMP error, as the function's contract asks.
    char reply[sizeof(ICMP_ECHO_REPLY) + sizeof request + 8 + 64];
    const DWORD replies = IcmpSendEcho(icmp, htonl(peer->Addr), request, sizeof request, nullptr, reply,
                                       sizeof reply, static_cast<DWORD>(TimeOutMs > 0 ? TimeOutMs : 1));
    IcmpCloseHandle(icmp);
    return replies > 0 && reinterpret_cast<const ICMP_ECHO_REPLY*>(reply)->Status == IP_SUCCESS;
}

}  // namespace scalink
