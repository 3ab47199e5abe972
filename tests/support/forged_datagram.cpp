#include "support/forged_datagram.h"

#include "protocol/net_socket.h"
#include "support/ip_address.h"

#include <gtest/gtest.h>

namespace scalink::test {

// Under Wine a bind to a loopback address other than 127.0.0.1 takes the wildcard address, so there
// the datagram leaves from 127.0.0.1 on a port of its own: still not the scale's address and port.
void SendFromElsewhere(const std::string& from, uint16_t toPort, const TMyBytes& bytes)
{
    TNetSocket socket = TNetSocket::BindUdp({TextToAddr(from), 0}, false);
    ASSERT_TRUE(socket.Valid()) << NetLastErrorText();
    const TNetResult sent = socket.SendTo(bytes.data(), bytes.size(), {0x7F000001, toPort});
    ASSERT_TRUE(sent.Ok());
    ASSERT_EQ(sent.Bytes, bytes.size());
}

}  // namespace scalink::test
