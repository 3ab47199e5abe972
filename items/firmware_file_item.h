// The base of the files sent the firmware way: a size packet, the file in 1024-byte chunks and the
// file's MD5 as a closing packet, after checks of the file's size and name. Every packet carries
// the item's command; Param is the packet's index:
//   0                 4 bytes: the file size, big-endian
//   1 .. FTotal - 2   the file bytes from (index - 1) * 1024, 1024 of them, the last chunk shorter
//   FTotal - 1        32 bytes: the MD5 of the whole file, lower-case hexadecimal ASCII
// The receive wait is FileTimeOut (5000 ms) whatever SyncTimeOut says, and only the closing packet
// tolerates silence: four more waits, then 279.
//
// An item of this kind gives its rules to the constructor and, when its name rule is not "contains
// Part, ends in Extension", overrides NameAccepted.
#pragma once

#include "items/custom_item.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;
class TStream;

struct TSDKFirmwareRules {
    uint16_t Cmd = 0;
    int32_t MinSize = 0;              // a smaller file is refused with 290
    int32_t MaxSize = 0;              // a larger file is refused with 291; 0: no bound
    const char16_t* NamePart = u"";   // the name must contain it (letter case ignored)
    const char16_t* Extension = u"";  // and end in it (letter case ignored; from the last dot on)
    bool NameFromFullPath = false;    // the name rule looks at the whole path, not the file name
    uint32_t NameRefusedCode = SDK_ERR_FIRMWARE_NAME;
    // An acknowledgement for a later packet: waited past up to FParamCountOut times, then 263; or,
    // when false, 263 at once. One for an earlier packet (an echo) is always waited past that way.
    bool RetryWrongParam = false;
};

class TSDKSttpFirmwareFileItem : public TSDKSttpCustomItem {
public:
    TSDKSttpFirmwareFileItem(TSDKTaskContext* SttpProtocol, const TSDKFirmwareRules& Rules);
    // Stream mode: loads the file; the packets are those of a download, without device number,
    // checks (but the smallest size) or reports. std::runtime_error when the file cannot be read.
    TSDKSttpFirmwareFileItem(const std::u16string& AFileName, const TSDKFirmwareRules& Rules);
    ~TSDKSttpFirmwareFileItem() override;

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;

    // The name the name rule looks at: the file name without its folder, or the whole path.
    std::u16string GetFileName() const;
    // The name rule; the base: GetFileName contains NamePart anywhere and ends in Extension.
    virtual bool NameAccepted() const;
    // The code of the first check the file fails (smallest size, largest size, name), or 0.
    uint32_t CheckFile() const;

    // ASCII letters upper-cased; other characters are left as they are.
    static std::u16string UpperAscii(std::u16string Text);
    // Name contains Part anywhere and its extension (from the last dot on) is Extension, both with
    // letter case ignored.
    static bool HasPartAndExtension(const std::u16string& Name, const std::u16string& Part,
                                    const std::u16string& Extension);

    int32_t FTotalLength = 0;
    int32_t FFinalPackageRetryCount = 0;

protected:
    const TSDKFirmwareRules FRules;

private:
    void InitTotals();
    TStream* Source() const;
    // The packet of Index (1 .. FTotal - 1) with the device number of the item.
    TMyBytes PacketAt(int32_t Index);

    std::u16string FFileName;                   // the task's file, or the stream mode's
    std::unique_ptr<TMemoryStream> FileStream;  // stream mode only
};

}  // namespace scalink
