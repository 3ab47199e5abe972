// Reachability diagnosis after an exchange failed for good. Purely diagnostic: failures are ignored.
#pragma once

#include <string>

namespace scalink {

// One ICMP echo request to Host over an unprivileged ICMP socket (IcmpSendEcho on Windows), waiting
// up to TimeOutMs for the reply. Returns whether a reply came; returns false at once where such
// sockets are not permitted.
bool SendIcmpEcho(const std::u16string& Host, int TimeOutMs);

// The echo with a 1000 ms reply time-out; delays the failing call by at most one second.
void CheckInterNet(const std::u16string& Host);

}  // namespace scalink
