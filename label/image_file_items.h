// The files that the scale takes as a size header and numbered 1024-byte chunks and deletes with one
// request: the four TrueType font slots (one delete command for all four), the logo, the
// advertisement picture and video, and the auto-mode form. The image map, which can also be
// uploaded, has a file of its own.
#pragma once

#include "items/commodity/chunked_file_item.h"

#include <cstdint>

namespace scalink {

template <uint16_t DownCmd, uint16_t DelCmd>
class TSDKSttpHeaderChunksFileItem : public ChunkedFileItem {
public:
    explicit TSDKSttpHeaderChunksFileItem(TSDKTaskContext* SttpProtocol)
        : ChunkedFileItem(SttpProtocol, DownCmd, DelCmd)
    {
        PrepareTransfer();
    }
};

inline constexpr uint16_t kCmdTTFDelete = 0x4014;

using TSDKSttpTTF1Item = TSDKSttpHeaderChunksFileItem<0x4015, kCmdTTFDelete>;
using TSDKSttpTTF2Item = TSDKSttpHeaderChunksFileItem<0x4016, kCmdTTFDelete>;
using TSDKSttpTTF3Item = TSDKSttpHeaderChunksFileItem<0x4017, kCmdTTFDelete>;
using TSDKSttpTTF4Item = TSDKSttpHeaderChunksFileItem<0x4013, kCmdTTFDelete>;
using TSDKSttpLogoItem = TSDKSttpHeaderChunksFileItem<0x400C, 0x400D>;
using TSDKSttpADImgItem = TSDKSttpHeaderChunksFileItem<0x400E, 0x400F>;
using TSDKSttpADVedioItem = TSDKSttpHeaderChunksFileItem<0x4010, 0x4011>;
using TSDKSttpAutoModeFormItem = TSDKSttpHeaderChunksFileItem<0x4018, 0x4019>;

}  // namespace scalink
