#include "protocol/socket_client.h"

#include "protocol/tcp_client.h"
#include "protocol/timeout_params.h"
#include "protocol/udp_client.h"
#include "support/ip_address.h"

namespace scalink {

TSDKSocketClientClass::TSDKSocketClientClass(const std::u16string& Host, uint16_t Port) : FHost(Host), FPort(Port)
{
}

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

}  // namespace scalink
