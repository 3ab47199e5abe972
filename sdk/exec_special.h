// Whole jobs in one blocking call. Here: the data cache, the bytes a download would send, produced
// from an import file without a scale by driving an item in stream mode.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <string>

namespace scalink {

class TSDKSttpCustomItem;

class TExecSpecial {
public:
    // 1 when OutFileName (its folder created) now holds the packets of every row; 0 for a data
    // type without a data cache, an input that cannot be read, or an output that cannot be written.
    static int32_t SDK_GetDataCache(const std::u16string& InFileName, const std::u16string& OutFileName,
                                    int32_t DataType);

    // Stream_GetSendData for Index 0, 1, 2, ... until srExit; srNext skips, anything else appends
    // the packet.
    static TMyBytes StreamItemData(TSDKSttpCustomItem& Item);
};

}  // namespace scalink
