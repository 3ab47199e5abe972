#include "support/forged_datagram.h"

#include "protocol/socket_fd.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace scalink::test {

void SendFromElsewhere(const std::string& from, uint16_t toPort, const TMyBytes& bytes)
{
    TSocketFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const auto local = MakeSockAddr(from, 0);
    const auto target = MakeSockAddr(std::string("127.0.0.1"), toPort);
    ASSERT_EQ(::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*local), sizeof *local), 0);
    ASSERT_EQ(::sendto(fd.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&*target),
                       sizeof *target),
              static_cast<ssize_t>(bytes.size()));
}

}  // namespace scalink::test
