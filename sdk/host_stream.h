// Handing bytes to a host's stream (TSDKHostStream): the only calls the library makes on it.
#pragma once

#include "support/my_types.h"

#include <scalink/scalink.h>

namespace scalink {

// A stream the library can use: not null, with both callbacks.
bool IsUsableHostStream(const TSDKHostStream* Stream);

// Clear, then Write calls with Data in order (none for no data). False as soon as a Write takes
// fewer bytes than it was offered.
bool LoadHostStream(const TSDKHostStream& Stream, const TMyBytes& Data);

}  // namespace scalink
