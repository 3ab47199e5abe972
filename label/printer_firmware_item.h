// The firmware of the scale's printer module (data type 4099): a file of 40 KiB to 150 KiB whose
// path contains "C_" and ends in ".bin" (letter case ignored); any other name is refused with 289.
#pragma once

#include "items/firmware_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdPrinterFirmware = 0xDFA2;

class TSDKSttpPrinterFirmwareItem : public TSDKSttpFirmwareFileItem {
public:
    static constexpr TSDKFirmwareRules kRules{
        .Cmd = kCmdPrinterFirmware,
        .MinSize = 40960,
        .MaxSize = 153600,
        .NamePart = u"C_",
        .Extension = u".bin",
        .NameFromFullPath = true,
        .NameRefusedCode = SDK_ERR_FIRMWARE_REJECTED,
        .RetryWrongParam = true,
    };

    explicit TSDKSttpPrinterFirmwareItem(TSDKTaskContext* SttpProtocol)
        : TSDKSttpFirmwareFileItem(SttpProtocol, kRules)
    {
    }
};

}  // namespace scalink
