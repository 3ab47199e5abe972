/*
 * Picks the transport for each new client and gives the base class shared ways of waiting for an
 * answer, which the UDP and TCP clients may override. The factories read the TCP configuration on
 * every call. The peer variant connects the socket only when the result is a UDP client.
 * ReceiveDataPaced here falls back to fixed waits of TimeOut ms.
 */
#include "protocol/socket_client.h"

#include "protocol/tcp_client.h"
#include "protocol/timeout_params.h"
#include "protocol/udp_client.h"
#include "support/ip_address.h"

#include <algorithm>

namespace scalink {

TSDKSocketClientClass::TSDKSocketClientClass(const std::u16string& Host, uint16_t Port) : FHost(Host), FPort(Port)
{
}

// Both constructors store the host as text, so the numeric form is converted first.
TSDKSocketClientClass::TSDKSocketClientClass(uint32_t Host, uint16_t Port)
    : TSDKSocketClientClass(AddrToText(Host), Port)
{
}

std::unique_ptr<TSDKSocketClientClass> CreateSocketClient(const std::u16string& Host, uint16_t Port)
{
    // Looked at anew for every client: the transport can change while the library is loaded.
    if (const auto tcpPort = ReadTcpTransportPort(kTcpConfigFile))
        return std::make_unique<TSDKTCPClientClass>(Host, *tcpPort);
    return std::make_unique<TSDKUDPClientClass>(Host, Port);
}

std::unique_ptr<TSDKSocketClientClass> CreateSocketClient(uint32_t Host, uint16_t Port)
{
    return CreateSocketClient(AddrToText(Host), Port);
}

std::unique_ptr<TSDKSocketClientClass> CreatePeerSocketClient(const std::u16string& Host, uint16_t Port)
{
    auto client = CreateSocketClient(Host, Port);
    // A TCP client from the same call is returned unchanged.
    if (auto* udp = dynamic_cast<TSDKUDPClientClass*>(client.get())) udp->ConnectToPeer();
    return client;
}

bool TSDKSocketClientClass::ReceiveDataInto(const TMyBytes& AData, int32_t TimeOut, int32_t TryCount,
                                            TMyBytes& Answer)
{
    // ReceiveData reports failure with an empty answer, so emptiness decides the result.
    Answer = ReceiveData(AData, TimeOut, TryCount, false);
    return !Answer.empty();
}

bool TSDKSocketClientClass::ReceiveDataPaced(const TMyBytes& AData, int32_t, int32_t TimeOut, int32_t TotalMs,
                                             TMyBytes& Answer, int32_t& Resends)
{
    Resends = 0;
    // ResendMs is ignored here. Example: TotalMs 1000 with TimeOut 300 gives 3 tries (900 ms). A
    // TotalMs below TimeOut, or a TimeOut of 0 or less, still gives one try.
    const int32_t tries = TimeOut > 0 ? std::max(1, TotalMs / TimeOut) : 1;
    return ReceiveDataInto(AData, TimeOut, tries, Answer);
}

}  // namespace scalink
