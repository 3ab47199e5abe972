/*
 * Holds the steps the label items share, in two modes. Task mode takes the task's import file and
 * scale. Stream mode works over a definition file of its own, with an owned memory stream and code
 * page 936 for the scale. Downloads and streams send PagePacket for each of FTotal pages, and a
 * download whose data failed to prepare reports FPrepareError instead. ExportFirstRecord turns the
 * one-request upload's answer into an export line.
 */
#include "label/label_data_item.h"

#include "items/sdk_utils.h"
#include "items/task_context.h"
#include "label/label_definition_rows.h"
#include "label/label_picture.h"
#include "protocol/sttp_frame.h"
#include "support/my_lock.h"
#include "support/stream.h"

#include <filesystem>
#include <utility>

namespace scalink {

namespace {

constexpr int32_t kFirstRecordBytes = 24;
constexpr int32_t kUploadAnswerMin = 256;

}  // namespace

TSDKSttpLabelDataItem::TSDKSttpLabelDataItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // AParams is a copy of the task's parameters, so both modes read them the same way through
    // AParams.
    AParams = ExecParams();
    DeviceCodePage = TSDKSttpCustomItem::DeviceCodePage();
}

TSDKSttpLabelDataItem::TSDKSttpLabelDataItem(const std::u16string& AFileName, TMyBytes Definition)
    : TSDKSttpCustomItem(AFileName)
{
    DeviceCodePage = 936;
    // The code page is found before Definition is moved into the stream that owns it.
    AParams.FileCodePage = LabelDefinitionCodePage(Definition);
    FileStream = std::make_unique<TMemoryStream>(std::move(Definition));
    AParams.ProcType = ptStream;
    AParams.FileName = AFileName;
    // AParams.FileStream points into FileStream, which this item owns.
    AParams.FileStream = FileStream.get();
}

TSDKSttpLabelDataItem::~TSDKSttpLabelDataItem() = default;

TMyBytes TSDKSttpLabelDataItem::LoadDefinitionFile(const std::u16string& AFileName)
{
    const std::filesystem::path path(AFileName);
    // A folder opens like a file and reads as empty: it is no label definition.
    if (std::filesystem::is_directory(path)) throw EStreamError("not a file: " + path.string());
    TMemoryStream stream;
    stream.LoadFromFile(path);
    return std::move(stream.Bytes());
}

TMyStringsDynArray TSDKSttpLabelDataItem::ReadDefinitionRows()
{
    if (FSttpProtocol) {
        TMyLockGuard guard(FSttpProtocol->Lock());
        FImportLinesInfo = TSDKUtils::GetTextLinesInfo(AParams.FileStream, AParams.FileCodePage);
    } else {
        FImportLinesInfo = TSDKUtils::GetTextLinesInfo(AParams.FileStream, AParams.FileCodePage);
    }
    TMyStringsDynArray rows = ReadLabelDefinitionRows(AParams.FileStream, AParams.FileCodePage, FImportLinesInfo);
    // FTotal here counts rows; the background's InitTotalData replaces it with its page count.
    FTotal = rows.empty() ? 0 : static_cast<int32_t>(rows.size()) - 1;
    FImportFieldIndexs = rows.empty() ? TMyIntegers{}
                                      : TSDKUtils::GetFieldLineIndexs(rows[0], FFields,
                                                                      static_cast<int32_t>(FFields.size()));
    return rows;
}

TSDKSttpSendResult TSDKSttpLabelDataItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // A preparation error wins over everything, Index included.
    if (FPrepareError != 0) {
        DoProgress(FPrepareError, 0, 0);
        return srExit;
    }
    if (Index >= FTotal || Index < 0) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = PagePacket(Index);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpLabelDataItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const uint32_t done = static_cast<uint32_t>(Index) + 1;
    if (Data.size() >= 13 && TSttpProtocol::GetHeadInfo(Data).CMD == kCmdSuccess) {
        DoProgress(SDK_PROGRESS, done, static_cast<uint32_t>(FTotal));
        return rcContinue;
    }
    DoCommonProgress(Data, done, static_cast<uint32_t>(FTotal));
    return rcStop;
}

TSDKSttpSendResult TSDKSttpLabelDataItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    // No progress and no error: past the last page the stream just ends.
    if (Index >= FTotal || Index < 0) return srExit;
    Data = PagePacket(Index);
    return srContinue;
}

// Stream mode checks no answer; every answer goes on.
TSDKSttpRecvCheck TSDKSttpLabelDataItem::Stream_SetRecvData(int32_t, const TMyBytes&) { return rcContinue; }

TSDKSttpRecvCheck TSDKSttpLabelDataItem::ExportFirstRecord(int32_t Index, const TMyBytes& Answer, uint16_t Cmd)
{
    return ConfirmAnswer(Index, Answer, Cmd, kUploadAnswerMin, [this](const TMyBytes& Payload) {
        // The first 24 bytes are taken without a size check here; kUploadAnswerMin, 256, is the
        // least answer size given to ConfirmAnswer.
        const TMyBytes record(Payload.begin(), Payload.begin() + kFirstRecordBytes);
        AppendExportLine(RecordToExportLine(record, FFields, static_cast<int32_t>(FFields.size()), 0, DeviceCodePage));
    });
}

}  // namespace scalink
