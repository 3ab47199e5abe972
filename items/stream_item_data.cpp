#include "items/stream_item_data.h"

#include "items/custom_item.h"

#include <algorithm>

namespace scalink {

void AppendStreamItemData(TSDKSttpCustomItem& Item, TMyBytes& Out)
{
    TMyBytes chunk;
    bool reserved = false;
    for (int32_t index = 0;; ++index) {
        chunk.clear();
        const TSDKSttpSendResult verdict = Item.Stream_GetSendData(index, chunk);
        if (verdict == srExit) break;
        if (verdict == srNext) continue;
        // Every unit of an item makes a chunk of about the same size: reserve for all of them.
        if (!reserved && !chunk.empty()) {
            Out.reserve(Out.size() + static_cast<size_t>(std::max(Item.FTotal, 1)) * chunk.size());
            reserved = true;
        }
        Out.insert(Out.end(), chunk.begin(), chunk.end());
    }
}

}  // namespace scalink
