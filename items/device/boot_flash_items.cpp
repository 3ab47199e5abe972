/*
 * Runs the chunked firmware transfer shared by the boot system and flash erase items, which differ
 * only in the TSDKBootFlashRules they pass. The file is the task's stream or, in stream mode, one
 * the item loads itself; Source returns whichever exists. In a download, packet 0 first runs
 * CheckFile. Every index is then packed by SizeChunksMd5Data under kCmdBootFlash, and
 * Down_SetRecvData requires each answer to echo its index. Stream mode builds the same packets but
 * tests only the smallest size.
 */
#include "items/device/boot_flash_items.h"

#include "items/device/touch_file_item.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <filesystem>
#include <limits>

namespace scalink {
namespace {

// The firmware receive wait: the scale may write flash before it answers.
constexpr int32_t kBootFlashTimeOut = 5000;
// Empty answers to the closing packet that are waited past before 279.
constexpr int32_t kFinalPackageWaits = 4;

// Only ASCII letters are upper-cased; 'fw_update_v2.bin' matches.
bool ContainsUpdate(const std::u16string& FileName)
{
    std::u16string upper = FileName;
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper.find(u"UPDATE_") != std::u16string::npos;
}

// Whole and case-sensitive: 'flash_eraseall.bin' is refused.
bool IsFlashEraseAll(const std::u16string& FileName) { return FileName == u"flash_eraseall"; }

}  // namespace

// 2 MiB to 5 MiB; the flash erase file has a 200 KiB floor and no ceiling.
const TSDKBootFlashRules TSDKSttpBootSystemItem::kRules{2097152, 5242880, &ContainsUpdate};
const TSDKBootFlashRules TSDKSttpFlash_EraseItem::kRules{204800, 0, &IsFlashEraseAll};

TSDKSttpBootFlashItem::TSDKSttpBootFlashItem(TSDKTaskContext* SttpProtocol, const TSDKBootFlashRules& Rules)
    : TSDKSttpCustomItem(SttpProtocol), FRules(Rules), FFileName(ExecParams().FileName)
{
    FTimeOut = kBootFlashTimeOut;
    const TStream* source = Source();
    const int64_t size = source ? source->Size() : 0;
    // Larger than a 32-bit size can say: refused as too large (the bound of either item is far lower).
    FTotalLength = static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max() - kTouchFileChunk));
    // The clamp keeps FTotalLength + kTouchFileChunk - 1 inside int32. Chunks are rounded up, plus
    // the size packet and the MD5 packet: 2097152 bytes in 1024-byte chunks give 2048 + 2 = 2050.
    FTotal = (FTotalLength + kTouchFileChunk - 1) / kTouchFileChunk + 2;
}

TSDKSttpBootFlashItem::TSDKSttpBootFlashItem(const std::u16string& AFileName, const TSDKBootFlashRules& Rules)
    : TSDKSttpCustomItem(AFileName), FRules(Rules), FFileName(AFileName), FileStream(std::make_unique<TMemoryStream>())
{
    FileStream->LoadFromFile(std::filesystem::path(AFileName));
    FTimeOut = kBootFlashTimeOut;
    FTotalLength = static_cast<int32_t>(std::min<int64_t>(FileStream->Size(), std::numeric_limits<int32_t>::max() - kTouchFileChunk));
    FTotal = (FTotalLength + kTouchFileChunk - 1) / kTouchFileChunk + 2;
}

TSDKSttpBootFlashItem::~TSDKSttpBootFlashItem() = default;

TStream* TSDKSttpBootFlashItem::Source() const
{
    if (FileStream) return FileStream.get();
    // Without its own stream or a task there is no source, and CheckFile counts that as size 0.
    return HasTask() ? ExecParams().FileStream : nullptr;
}

std::u16string TSDKSttpBootFlashItem::GetFileName() const
{
    const size_t slash = FFileName.find_last_of(u"/\\");
    return slash == std::u16string::npos ? FFileName : FFileName.substr(slash + 1);
}

uint32_t TSDKSttpBootFlashItem::CheckFile() const
{
    const int64_t size = Source() ? Source()->Size() : 0;
    // Checks run in this order, so a 1 MiB 'UPDATE_x.bin' is refused as too small before its name
    // is looked at.
    if (size < FRules.MinSize) return SDK_ERR_FIRMWARE_TOO_SMALL;
    if (FRules.MaxSize > 0 && size > FRules.MaxSize) return SDK_ERR_FIRMWARE_TOO_LARGE;
    // A file cut short by the constructor's clamp is refused here as too large.
    if (size > FTotalLength) return SDK_ERR_FIRMWARE_TOO_LARGE;
    if (!FRules.NameAccepted(GetFileName())) return SDK_ERR_FIRMWARE_NAME;
    return SDK_OK;
}

void TSDKSttpBootFlashItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "The file itself, sent byte for byte in chunks of 1024 bytes and closed by its MD5; not a table. "
                    "Boot system: 2097152 to 5242880 bytes, \"UPDATE_\" in its name (letter case ignored). Flash "
                    "erase: at least 204800 bytes, named \"flash_eraseall\" exactly.";
}

TSDKSttpSendResult TSDKSttpBootFlashItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal || Index < 0) {
        // Reaching FTotal reports success, with the index as the count.
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    if (Index == 0) {
        // The file is checked once, at packet 0; a missing source has size 0, below both floors,
        // so packet 0 never dereferences it.
        const uint32_t refused = CheckFile();
        if (refused != SDK_OK) {
            DoProgress(refused, 0, total);
            return srExit;
        }
    }
    Data = Package(kCmdBootFlash, static_cast<uint16_t>(Index), SizeChunksMd5Data(*Source(), FTotalLength, Index, FTotal));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpBootFlashItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // Progress counts packets done, one more than the index.
    const uint32_t index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    if (Data.size() >= 13) {
        const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
        if (head.CMD != kCmdSuccess) {
            DoCommonProgress(Data, index, total);
            return rcStop;
        }
        // The scale must echo the packet index as the parameter.
        if (head.Param == static_cast<uint16_t>(Index)) {
            DoProgress(SDK_PROGRESS, index, total);
            return rcContinue;
        }
        // Out of step while the scale rewrites its flash: stopped, and said so.
        DoProgress(SDK_ERR_PARAM_MISMATCH, index, total);
        return rcStop;
    }
    // Empty answers to the closing MD5 packet are retried four times; the fifth stops with
    // SDK_ERR_FINAL_PACKAGE.
    if (Data.empty() && Index == FTotal - 1) {
        if (++FFinalPackageRetryCount > kFinalPackageWaits) {
            DoProgress(SDK_ERR_FINAL_PACKAGE, index, total);
            return rcStop;
        }
        return rcRetry;
    }
    // Any other short answer, an empty one before the last packet included, ends the transfer.
    DoCommonProgress(Data, index, total);
    return rcStop;
}

TSDKSttpSendResult TSDKSttpBootFlashItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal || Index < 0) return srExit;
    // Stream mode tests only the floor and reports no progress.
    if (Index == 0 && FTotalLength < FRules.MinSize) return srExit;
    Data = Package(kCmdBootFlash, static_cast<uint16_t>(Index), SizeChunksMd5Data(*Source(), FTotalLength, Index, FTotal));
    return srContinue;
}

}  // namespace scalink
