// Datagrams from somebody other than the scale: what a host on the network could send to a task's
// socket to inject or fail answers.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <string>

namespace scalink::test {

// Sends an answer-looking datagram to the client's port at 127.0.0.1 from another loopback address.
void SendFromElsewhere(const std::string& from, uint16_t toPort, const TMyBytes& bytes);

}  // namespace scalink::test
