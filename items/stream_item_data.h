// Drives an item in stream mode, without a task: what the data caches and the HTTP caches collect.
#pragma once

#include "support/my_types.h"

namespace scalink {

class TSDKSttpCustomItem;

// Calls Stream_GetSendData with Index 0, 1, 2, ... until it answers srExit. A chunk given with srNext
// is left out; the chunks of every other verdict are appended to Out, back to back.
void AppendStreamItemData(TSDKSttpCustomItem& Item, TMyBytes& Out);

}  // namespace scalink
