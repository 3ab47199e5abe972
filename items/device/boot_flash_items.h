// The boot system update (data type 4101) and the flash erase file (4100): files sent the firmware
// way under the command 0xDFA3: packet 0 the size (big-endian), packets 1 to n the file in 1024-byte
// chunks, packet n + 1 its MD5. A boot system file holds 2 to 5 MiB and has "UPDATE_" in its name
// (letter case ignored); the flash erase file holds at least 200 KiB and is named "flash_eraseall"
// exactly. Both have a stream mode that writes the same packets, testing only the smallest size.
#pragma once

#include "items/custom_item.h"

#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;
class TStream;

struct TSDKBootFlashRules {
    int32_t MinSize;                            // a smaller file is refused with 290
    int32_t MaxSize;                            // a larger file is refused with 291; 0: no bound
    bool (*NameAccepted)(const std::u16string& FileName);  // else 292
};

class TSDKSttpBootFlashItem : public TSDKSttpCustomItem {
public:
    TSDKSttpBootFlashItem(TSDKTaskContext* SttpProtocol, const TSDKBootFlashRules& Rules);
    // Stream mode: loads the file; std::runtime_error when it cannot be read.
    TSDKSttpBootFlashItem(const std::u16string& AFileName, const TSDKBootFlashRules& Rules);
    ~TSDKSttpBootFlashItem() override;

    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;

    // The file name without its folder.
    std::u16string GetFileName() const;
    // The code of the first check the file fails (smallest size, largest size, name), or 0.
    uint32_t CheckFile() const;

    int32_t FTotalLength = 0;
    int32_t FFinalPackageRetryCount = 0;

private:
    TStream* Source() const;

    const TSDKBootFlashRules FRules;
    std::u16string FFileName;
    std::unique_ptr<TMemoryStream> FileStream;  // stream mode only
};

class TSDKSttpBootSystemItem : public TSDKSttpBootFlashItem {
public:
    static const TSDKBootFlashRules kRules;
    explicit TSDKSttpBootSystemItem(TSDKTaskContext* SttpProtocol) : TSDKSttpBootFlashItem(SttpProtocol, kRules) {}
    explicit TSDKSttpBootSystemItem(const std::u16string& AFileName) : TSDKSttpBootFlashItem(AFileName, kRules) {}
};

class TSDKSttpFlash_EraseItem : public TSDKSttpBootFlashItem {
public:
    static const TSDKBootFlashRules kRules;
    explicit TSDKSttpFlash_EraseItem(TSDKTaskContext* SttpProtocol) : TSDKSttpBootFlashItem(SttpProtocol, kRules) {}
    explicit TSDKSttpFlash_EraseItem(const std::u16string& AFileName) : TSDKSttpBootFlashItem(AFileName, kRules) {}
};

inline constexpr uint16_t kCmdBootFlash = 0xDFA3;

}  // namespace scalink
