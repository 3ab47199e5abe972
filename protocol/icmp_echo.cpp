/*
 * Runs one echo to Host for diagnosis and drops its result.
 */
#include "protocol/icmp_echo.h"

namespace scalink {

void CheckInterNet(const std::u16string& Host) { SendIcmpEcho(Host, 1000); }

}  // namespace scalink
