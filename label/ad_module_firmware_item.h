// The firmware of the scale's weighing (AD) module (data type 4098): a "ZEL_AD_Module*.Bin" file of
// 30 KiB to 50 KiB.
#pragma once

#include "items/firmware_file_item.h"

namespace scalink {

inline constexpr uint16_t kCmdADModuleFirmware = 0xDFAD;

class TSDKSttpADModuleFirmwareItem : public TSDKSttpFirmwareFileItem {
public:
    static constexpr TSDKFirmwareRules kRules{
        .Cmd = kCmdADModuleFirmware,
        .MinSize = 30720,
        .MaxSize = 51200,
        .NamePart = u"ZEL_AD_Module",
        .Extension = u".Bin",
        .NameFromFullPath = false,
        .NameRefusedCode = SDK_ERR_FIRMWARE_NAME,
        .RetryWrongParam = true,
    };

    explicit TSDKSttpADModuleFirmwareItem(TSDKTaskContext* SttpProtocol)
        : TSDKSttpFirmwareFileItem(SttpProtocol, kRules)
    {
    }
};

}  // namespace scalink
