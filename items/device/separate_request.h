// A request sent beside the task's transfer, on a client of its own, with device number 0 (the
// scale answers it whatever its number).
#pragma once

#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

// The answer to Cmd (Param 0, no data) from the task's address and port, with the configured
// time-out and tries; empty when the scale stayed silent.
TMyBytes AskOnSeparateClient(const TSDKSttpCustomItem& Item, uint16_t Cmd);

}  // namespace scalink
