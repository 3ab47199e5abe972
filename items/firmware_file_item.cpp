/*
 * Sends a file to the scale as numbered packets: the size, 1024-byte chunks, and the MD5 as a
 * closing packet. The file comes either from the task or, in stream mode, from a memory stream the
 * item owns. InitTotals derives FTotalLength and FTotal from it. Down_GetSendData runs CheckFile
 * before packet 0 and builds each packet with PacketAt. Down_SetRecvData matches each
 * acknowledgement's Param to the index, waits past echoes, and tolerates empty answers only for
 * the closing packet.
 */
#include "items/firmware_file_item.h"

#include "items/code_page.h"
#include "items/file_chunks.h"
#include "items/item_columns.h"
#include "items/md5_text.h"
#include "items/task_context.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/stream.h"

#include <filesystem>

namespace scalink {
namespace {

// Empty answers to the closing packet that are waited past before 279.
constexpr int32_t kFinalPackageWaits = 4;

}  // namespace

TSDKSttpFirmwareFileItem::TSDKSttpFirmwareFileItem(TSDKTaskContext* SttpProtocol,
                                                   const TSDKFirmwareRules& Rules)
    : TSDKSttpCustomItem(SttpProtocol), FRules(Rules)
{
    // This name is used only by the name rule.
    FFileName = ExecParams().FileName;
    InitTotals();
}

TSDKSttpFirmwareFileItem::TSDKSttpFirmwareFileItem(const std::u16string& AFileName,
                                                   const TSDKFirmwareRules& Rules)
    : TSDKSttpCustomItem(AFileName), FRules(Rules), FFileName(AFileName)
{
    // The owned stream takes precedence over the task's in Source.
    FileStream = std::make_unique<TMemoryStream>();
    FileStream->LoadFromFile(std::filesystem::path(AFileName));
    InitTotals();
}

TSDKSttpFirmwareFileItem::~TSDKSttpFirmwareFileItem() = default;

void TSDKSttpFirmwareFileItem::InitTotals()
{
    FTimeOut = TimeOutParams().FileTimeOut;
    const TStream* source = Source();
    // With no source the length is 0; a 2500-byte file gives 3 chunks and FTotal 5: the size at
    // index 0, chunks at 1 to 3, the MD5 at 4.
    FTotalLength = source ? TransferFileSize(*source) : 0;
    // The size packet, the chunks and the closing packet.
    FTotal = static_cast<int32_t>(ChunkCount(FTotalLength, kFileChunkSize)) + 2;
}

TStream* TSDKSttpFirmwareFileItem::Source() const
{
    if (FileStream) return FileStream.get();
    // Uses the item's own stream first, then the task's; with neither, the result is null.
    return HasTask() ? ExecParams().FileStream : nullptr;
}

std::u16string TSDKSttpFirmwareFileItem::UpperAscii(std::u16string Text)
{
    for (char16_t& c : Text) {
        // Only a to z are changed, so letter case is ignored for ASCII letters alone.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return Text;
}

bool TSDKSttpFirmwareFileItem::HasPartAndExtension(const std::u16string& Name, const std::u16string& Part,
                                                   const std::u16string& Extension)
{
    const std::u16string upper = UpperAscii(Name);
    // An empty Part is found at position 0, so it passes any name.
    if (upper.find(UpperAscii(Part)) == std::u16string::npos) return false;
    const size_t dot = upper.rfind(u'.');
    // The extension keeps its dot; a name with no dot matches only an empty Extension, and
    // "fw_v2.bin" with Part "V2" and Extension ".BIN" passes.
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : upper.substr(dot);
    return extension == UpperAscii(Extension);
}

std::u16string TSDKSttpFirmwareFileItem::GetFileName() const
{
    if (FRules.NameFromFullPath) return FFileName;
    const size_t slash = FFileName.find_last_of(u"/\\");
    // Both slash kinds count as folder separators.
    return slash == std::u16string::npos ? FFileName : FFileName.substr(slash + 1);
}

bool TSDKSttpFirmwareFileItem::NameAccepted() const
{
    return HasPartAndExtension(GetFileName(), FRules.NamePart, FRules.Extension);
}

void TSDKSttpFirmwareFileItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    const auto utf8 = [](const char16_t* Text) {
        const TMyBytes bytes = EncodeText(Text, kCodePageUTF8);
        return std::string(bytes.begin(), bytes.end());
    };
    std::string notes = "The firmware file itself, sent byte for byte in chunks of 1024 bytes and closed by its MD5; "
                        "not a table. At least " + std::to_string(FRules.MinSize) + " bytes";
    // A MaxSize of 0 leaves the upper bound out of the notes, matching CheckFile.
    if (FRules.MaxSize > 0) notes += ", at most " + std::to_string(FRules.MaxSize);
    notes += "; its " + std::string(FRules.NameFromFullPath ? "path" : "name") + " contains \"" +
             utf8(FRules.NamePart) + "\" and ends in \"" + utf8(FRules.Extension) + "\" (letter case ignored).";
    Columns.Notes = notes;
}

uint32_t TSDKSttpFirmwareFileItem::CheckFile() const
{
    // Checks run in this order, so a file that is too small and badly named reports the size code.
    if (FTotalLength < FRules.MinSize) return SDK_ERR_FIRMWARE_TOO_SMALL;
    if (FRules.MaxSize > 0 && FTotalLength > FRules.MaxSize) return SDK_ERR_FIRMWARE_TOO_LARGE;
    if (!NameAccepted()) return FRules.NameRefusedCode;
    return SDK_OK;
}

TMyBytes TSDKSttpFirmwareFileItem::PacketAt(int32_t Index)
{
    TStream& source = *Source();
    TMyBytes payload;
    if (Index == 0) {
        AppendBE32(payload, static_cast<uint32_t>(FTotalLength));
    } else if (Index == FTotal - 1) {
        // The MD5 covers the whole source stream and is computed when the closing packet is built.
        const std::string md5 = Md5Text(source);
        payload.assign(md5.begin(), md5.end());
    } else {
        payload.reserve(kFileChunkSize);
        // Chunk Index lives at (Index - 1) * 1024; index 3 of a 2500-byte file reads offset 2048
        // and gets 452 bytes.
        AppendStreamBytes(payload, source, int64_t{kFileChunkSize} * (Index - 1), kFileChunkSize);
    }
    // Param is the index cut to 16 bits.
    return Package(FRules.Cmd, static_cast<uint16_t>(Index), payload);
}

TSDKSttpSendResult TSDKSttpFirmwareFileItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal || Index < 0) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    if (Index == 0) {
        // Checks run only before the first packet, and a refusal is reported at step 0 with its
        // own code.
        const uint32_t refused = CheckFile();
        if (refused != SDK_OK) {
            DoProgress(refused, 0, total);
            return srExit;
        }
    }
    Data = PacketAt(Index);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpFirmwareFileItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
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
        // A matching acknowledgement resets FParamCount, so each packet gets the full allowance of
        // waits.
        if (head.Param == static_cast<uint16_t>(Index)) {
            DoProgress(SDK_PROGRESS, index, total);
            FParamCount = 0;
            return rcContinue;
        }
        // An acknowledgement of a packet sent before (sent twice by the network, or answered twice
        // after a resend) says nothing about this one and is waited past by every kind; an answer
        // for a packet not sent yet means the scale is out of step, which only the modules wait past.
        const auto behind = static_cast<uint16_t>(static_cast<uint16_t>(Index) - head.Param);
        // Computed in 16 bits: at Index 5, Param 3 gives 2, an echo, while Param 7 gives 65534, a
        // later packet.
        const bool echo = behind >= 1 && behind < 0x8000;
        if ((FRules.RetryWrongParam || echo) && FParamCount <= FParamCountOut) {
            ++FParamCount;
            return rcRetry;
        }
        DoProgress(SDK_ERR_PARAM_MISMATCH, index, total);
        return rcStop;
    }
    // Only the closing packet may go unanswered: four empty answers are waited past and the fifth
    // ends with SDK_ERR_FINAL_PACKAGE.
    if (Data.empty() && Index == FTotal - 1) {
        ++FFinalPackageRetryCount;
        if (FFinalPackageRetryCount > kFinalPackageWaits) {
            DoProgress(SDK_ERR_FINAL_PACKAGE, index, total);
            return rcStop;
        }
        return rcRetry;
    }
    // Any other short answer, including an empty one for an earlier packet, ends the task.
    DoCommonProgress(Data, index, total);
    return rcStop;
}

TSDKSttpSendResult TSDKSttpFirmwareFileItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal || Index < 0) return srExit;
    // Stream mode makes no progress reports and checks only the smallest size.
    if (Index == 0 && FTotalLength < FRules.MinSize) return srExit;
    Data = PacketAt(Index);
    return srContinue;
}

}  // namespace scalink
