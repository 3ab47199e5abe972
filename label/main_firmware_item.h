// The scale's main firmware (data type 4097): a "ZEL_RV2_*.ZEL" file of 200 KiB to 3 MiB. It also
// has a stream mode, which the data cache uses to write the packets into a file.
#pragma once

#include "items/firmware_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdMainFirmware = 0xDFA1;

class TSDKSttpMainFirmwareItem : public TSDKSttpFirmwareFileItem {
public:
    // Another Param in an acknowledgement ends the transfer at once: the scale is writing its own
    // program, and packets out of step are not to be waited past.
    static constexpr TSDKFirmwareRules kRules{
        .Cmd = kCmdMainFirmware,
        .MinSize = 204800,
        .MaxSize = 3145728,
        .NamePart = u"ZEL_RV2_",
        .Extension = u".ZEL",
        .NameFromFullPath = false,
        .NameRefusedCode = SDK_ERR_FIRMWARE_NAME,
        .RetryWrongParam = false,
    };

    explicit TSDKSttpMainFirmwareItem(TSDKTaskContext* SttpProtocol)
        : TSDKSttpFirmwareFileItem(SttpProtocol, kRules)
    {
    }
    explicit TSDKSttpMainFirmwareItem(const std::u16string& AFileName)
        : TSDKSttpFirmwareFileItem(AFileName, kRules)
    {
    }
};

}  // namespace scalink
