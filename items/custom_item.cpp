/*
 * Holds the shared machinery of every data item. The constructor binds one Down_, Up_, Del_ or
 * Stream_ pair of virtual operations from the task's action, and GetSendData/SetRecvData dispatch
 * through that pair for the transfer loop. The step helpers build the packets: DownloadStep reads
 * rows indexed by IndexImportLines, and UploadStep only requests by index. JudgeAnswer and
 * ConfirmAnswer then check each answer's command, Param and length, keeping a retry count in
 * FParamCount until a confirmation resets it. Other helpers open their own socket client for
 * one-off requests (record counts, clock) or turn field tables into tab-separated export lines.
 */
#include "items/custom_item.h"

#include "items/code_page.h"
#include "items/sdk_utils.h"
#include "protocol/socket_client.h"
#include "protocol/sttp_frame.h"
#include "items/task_context.h"
#include "protocol/timeout_params.h"
#include "support/local_time.h"
#include "support/my_lock.h"
#include "support/stream.h"

#include <ctime>
#include <stdexcept>

namespace scalink {

namespace {

// Ten counts of two bytes each.
constexpr int kUPDataCountSize = 20;

// Fields with either name are layout filler and get no export column.
bool IsPlaceholderName(const std::u16string& Name) { return Name == u"%Nil%" || Name == u"Reserve"; }

// The header and the record lines both use this test, so their columns stay aligned one to one.
bool IsExportedField(const TSDKRAMFieldInfo& Field)
{
    return Field.ExportFun != nullptr && !IsPlaceholderName(Field.ImportName);
}

// A tab goes before every value except the first. An empty value still adds a column, so "a", "",
// "b" join to "a\t\tb".
void AppendTabJoined(std::u16string& Line, bool& First, const std::u16string& Value)
{
    if (!First) Line.push_back(u'\t');
    First = false;
    Line += Value;
}

// Keeps only the last two decimal digits, tens in the high nibble. 37 gives 0x37, and 123 gives
// ((12 % 10) << 4) | 3 = 0x23.
uint8_t PackTwoDigits(int Value) { return static_cast<uint8_t>(((Value / 10) % 10) << 4 | (Value % 10)); }

}  // namespace

// ---- construction ----

void TSDKSttpCustomItem::InitCommon()
{
    // The stream-mode constructors use this too, so both modes start with no retries counted and
    // the synchronous time-out.
    FParamCount = 0;
    FTimeOut = TimeOutParams().SyncTimeOut;
    FDataIndex = 0;
}

// A null task leaves both operation pointers null, so GetSendData and SetRecvData throw instead of
// calling anything.
TSDKSttpCustomItem::TSDKSttpCustomItem(TSDKTaskContext* SttpProtocol) : FSttpProtocol(SttpProtocol)
{
    InitCommon();
    if (!FSttpProtocol) return;
    switch (FSttpProtocol->ExecParams().ProcType) {
    case ptDown:
        FGetSendData = &TSDKSttpCustomItem::Down_GetSendData;
        FSetRecvData = &TSDKSttpCustomItem::Down_SetRecvData;
        break;
    case ptUp:
        FGetSendData = &TSDKSttpCustomItem::Up_GetSendData;
        FSetRecvData = &TSDKSttpCustomItem::Up_SetRecvData;
        break;
    case ptDel:
        FGetSendData = &TSDKSttpCustomItem::Del_GetSendData;
        FSetRecvData = &TSDKSttpCustomItem::Del_SetRecvData;
        break;
    case ptStream:
        FGetSendData = &TSDKSttpCustomItem::Stream_GetSendData;
        FSetRecvData = &TSDKSttpCustomItem::Stream_SetRecvData;
        break;
    default: break;  // an action the system does not know binds nothing
    }
}

// The file name is ignored: this only selects the Stream_ pair and leaves FSttpProtocol null.
TSDKSttpCustomItem::TSDKSttpCustomItem(const std::u16string& /*AFileName*/)
{
    InitCommon();
    FGetSendData = &TSDKSttpCustomItem::Stream_GetSendData;
    FSetRecvData = &TSDKSttpCustomItem::Stream_SetRecvData;
}

// Delegates with an empty name, so it behaves exactly like the file-name constructor and ignores
// the stream.
TSDKSttpCustomItem::TSDKSttpCustomItem(TMemoryStream* /*AFileStream*/)
    : TSDKSttpCustomItem(std::u16string())
{
}

// FImageStream is a unique_ptr, so the default destructor frees any stream still held.
TSDKSttpCustomItem::~TSDKSttpCustomItem() = default;

// ---- base operations ----

TSDKSttpSendResult TSDKSttpCustomItem::Down_GetSendData(int32_t, TMyBytes&) { return srNone; }
// The base answers rcStop to any data, and its senders return srNone, so an action a class does
// not override ends at once.
TSDKSttpRecvCheck TSDKSttpCustomItem::Down_SetRecvData(int32_t, const TMyBytes&) { return rcStop; }
TSDKSttpSendResult TSDKSttpCustomItem::Up_GetSendData(int32_t, TMyBytes&) { return srNone; }
TSDKSttpRecvCheck TSDKSttpCustomItem::Up_SetRecvData(int32_t, const TMyBytes&) { return rcStop; }
TSDKSttpSendResult TSDKSttpCustomItem::Del_GetSendData(int32_t, TMyBytes&) { return srNone; }
TSDKSttpRecvCheck TSDKSttpCustomItem::Del_SetRecvData(int32_t, const TMyBytes&) { return rcStop; }
void TSDKSttpCustomItem::InitFields() { FFields.clear(); }
TSDKSttpSendResult TSDKSttpCustomItem::Stream_GetSendData(int32_t, TMyBytes&) { return srNone; }
TSDKSttpRecvCheck TSDKSttpCustomItem::Stream_SetRecvData(int32_t, const TMyBytes&) { return rcStop; }

// The stored pointers name virtual members, so calling through them reaches the derived override,
// not these base stubs.
TSDKSttpSendResult TSDKSttpCustomItem::GetSendData(int32_t Index, TMyBytes& Data)
{
    if (!FGetSendData) throw std::logic_error("no operation is bound for this action");
    return (this->*FGetSendData)(Index, Data);
}

TSDKSttpRecvCheck TSDKSttpCustomItem::SetRecvData(int32_t Index, const TMyBytes& Data)
{
    if (!FSetRecvData) throw std::logic_error("no operation is bound for this action");
    return (this->*FSetRecvData)(Index, Data);
}

// ---- task access ----

const TSKDExecParams& TSDKSttpCustomItem::ExecParams() const
{
    if (!FSttpProtocol) throw std::logic_error("the item has no task");
    return FSttpProtocol->ExecParams();
}

const TSDKSttpDeviceInfo& TSDKSttpCustomItem::DeviceInfo() const
{
    // A function-local static lets stream mode return a reference to an all-zero identity without
    // keeping one per item.
    static const TSDKSttpDeviceInfo kNone{};
    return FSttpProtocol ? FSttpProtocol->ExecParams().DeviceRawData.SttpDeviceRawData : kNone;
}

int32_t TSDKSttpCustomItem::DeviceCodePage() const
{
    // The result is built byte by byte from memory order, so it does not depend on the host's byte
    // order.
    if (!FSttpProtocol) return 936;
    // Little-endian, unlike the other multi-byte fields of the identity answer.
    const auto* p = reinterpret_cast<const uint8_t*>(&DeviceInfo().AContext.CodePage);
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void TSDKSttpCustomItem::DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total)
{
    // Stream mode has no task, so progress reports are dropped silently.
    if (FSttpProtocol) FSttpProtocol->DoProgress(ErrorCode, Index, Total);
}

void TSDKSttpCustomItem::DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total)
{
    if (FSttpProtocol) FSttpProtocol->DoCommonProgress(Data, Index, Total);
}

bool TSDKSttpCustomItem::Terminated() const { return FSttpProtocol && FSttpProtocol->Terminated(); }

TMyBytes TSDKSttpCustomItem::Package(uint16_t Cmd, uint16_t Param, const TMyBytes& Data) const
{
    // Uses the item's FDeviceNo, which the loop sets only after construction, so packets built
    // inside a constructor carry device 0.
    return TSttpProtocol::Package(kSttpSign, FDeviceNo, Cmd, Param, 0, Data);
}

uint8_t* TSDKSttpCustomItem::StartPackage(TMyBytes& Out, uint16_t Cmd, uint16_t Param, uint32_t Len) const
{
    return TSttpProtocol::StartPackage(Out, kSttpSign, FDeviceNo, Cmd, Param, 0, Len);
}

// ---- helpers ----

int32_t TSDKSttpCustomItem::Support_LFCode_Count() const
{
    // Stream mode assumes the longer 8-digit form.
    if (!FSttpProtocol) return 8;
    const TSDKSttpDeviceInfo& info = DeviceInfo();
    // The two version bytes form one number with AVersion[0] high: bytes 0x14, 0x20 make 0x1420.
    return LFCodeCountFor(info.ABoardType, static_cast<uint16_t>(info.AVersion[0] << 8 | info.AVersion[1]));
}

// Board 1 at version 0x1420 is below 0x1500 and gets 6. Board 101 at 0x2100 is not below its
// threshold and gets 8. Other boards give -1.
int32_t TSDKSttpCustomItem::LFCodeCountFor(uint8_t BoardType, uint16_t Version)
{
    int threshold;
    switch (BoardType) {
    case 1:
    case 2: threshold = 0x1500; break;
    case 101:
    case 102: threshold = 0x2100; break;
    default: return -1;
    }
    return Version < threshold ? 6 : 8;
}

void TSDKSttpCustomItem::ConvertStreamEncoding(TStream& SourceStream, TMemoryStream& DestStream,
                                               int32_t SourceCodePage, int32_t DestCodePage,
                                               int32_t BufferSize)
{
    // The source is always read from its start, whatever its position was, and output is appended
    // after any bytes DestStream already holds.
    SourceStream.SetPosition(0);
    DestStream.Seek(0, TSeekOrigin::soEnd);
    // The minimum of 1 keeps an empty source from making a zero-length buffer; one read of 0 bytes
    // then ends the loop.
    if (BufferSize <= 0) BufferSize = static_cast<int32_t>(std::max<int64_t>(SourceStream.Size(), 1));
    TMyBytes block(static_cast<size_t>(BufferSize));
    for (;;) {
        const int64_t got = SourceStream.Read(block.data(), BufferSize);
        if (got > 0) {
            const std::u16string text = DecodeText(block.data(), static_cast<size_t>(got), SourceCodePage);
            DestStream.WriteBytes(EncodeText(text, DestCodePage));
        }
        // A short read means the end. When the size is an exact multiple of BufferSize, one more
        // read returns 0 and stops here.
        if (got < BufferSize) break;
    }
    // Rewound so the caller can read the converted text at once.
    DestStream.SetPosition(0);
}

TMyBytes TSDKSttpCustomItem::GetUPDataCount()
{
    TMyBytes counts(kUPDataCountSize, 0);
    const TSKDExecParams& params = ExecParams();
    const TSDKTimeOutParams& timeouts = TimeOutParams();
    // Opens its own client to the task's address instead of using the transfer loop's connection,
    // so it can run outside a transfer.
    auto client = CreatePeerSocketClient(params.Addr, params.Port);
    // Device number 0 here, unlike Package, which uses FDeviceNo.
    const TMyBytes request = TSttpProtocol::Package(kSttpSign, 0, kCmdRecordCount, 0, 0, TMyBytes{});
    const TMyBytes answer = client->GetData(request, timeouts.SyncTimeOut, timeouts.SyncTryCount);
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(answer);
    // A zero Sign is taken as no usable answer. Any other command leaves the counts all zero, as
    // does a missing answer.
    if (head.Sign != 0 && head.CMD == kCmdRecordCount) {
        const TMyBytes data = TSttpProtocol::GetData(answer);
        // A short data part fills only its own length; the rest stays zero.
        std::copy_n(data.begin(), std::min<size_t>(data.size(), kUPDataCountSize), counts.begin());
    }
    return counts;
}

int32_t TSDKSttpCustomItem::UPDataCountAt(const TMyBytes& Counts, int Slot)
{
    // Slot 9 reads bytes 18 and 19 of a 20-byte block. Slot 10 needs byte 21 and returns 0, as
    // does a negative slot.
    const size_t at = static_cast<size_t>(Slot) * 2;
    if (Slot < 0 || at + 1 >= Counts.size()) return 0;
    return Counts[at] << 8 | Counts[at + 1];
}

TMyBytes TSDKSttpCustomItem::ClockData(std::time_t When)
{
    // Local time, not UTC, because the device clock is set to the wall time of this machine.
    const std::tm local = LocalTimeOf(When);
    return {PackTwoDigits(local.tm_year % 100), PackTwoDigits(local.tm_mon + 1), PackTwoDigits(local.tm_mday),
            PackTwoDigits(local.tm_hour),       PackTwoDigits(local.tm_min),     PackTwoDigits(local.tm_sec),
            0};
}

bool TSDKSttpCustomItem::SynchronizeTime()
{
    // The time is taken before the connection opens, so the set value lags by the time connecting
    // and waiting take.
    const TMyBytes data = ClockData(std::time(nullptr));
    const TSKDExecParams& params = ExecParams();
    const TSDKTimeOutParams& timeouts = TimeOutParams();
    auto client = CreatePeerSocketClient(params.Addr, params.Port);
    const TMyBytes answer = client->GetData(Package(kCmdClockSet, 0, data), timeouts.SyncTimeOut,
                                            timeouts.SyncTryCount);
    // Any answer but the success command, including an empty one, is forwarded to DoCommonProgress
    // for reporting.
    if (TSttpProtocol::GetHeadInfo(answer).CMD == kCmdSuccess) return true;
    DoCommonProgress(answer, 0, 0);
    return false;
}

std::u16string TSDKSttpCustomItem::GetExportHeaderLine(const TSDKRAMFieldDynArray& Fields,
                                                       int32_t FieldCount)
{
    std::u16string line;
    bool first = true;
    // FieldCount is capped at the table's size; zero or negative gives an empty header.
    const size_t count = UsableFieldCount(Fields, FieldCount);
    for (size_t i = 0; i < count; ++i) {
        if (IsExportedField(Fields[i])) AppendTabJoined(line, first, Fields[i].ImportName);
    }
    return line;
}

std::u16string TSDKSttpCustomItem::RecordToExportLine(const TMyBytes& Data,
                                                      const TSDKRAMFieldDynArray& Fields,
                                                      int32_t FieldCount, int32_t Offset,
                                                      int32_t CodePage)
{
    std::u16string line;
    bool first = true;
    const size_t count = UsableFieldCount(Fields, FieldCount);
    TMyBytes field;
    for (size_t i = 0; i < count; ++i) {
        const TSDKRAMFieldInfo& info = Fields[i];
        if (!IsExportedField(info)) continue;
        // A device record may be shorter than the layout says: missing bytes read as zero.
        const int64_t start = static_cast<int64_t>(Offset) + info.Offset;
        // A negative size is treated as 0, so the codec gets an empty buffer instead of a negative
        // length.
        const int32_t size = std::max(info.Size, 0);
        field.assign(static_cast<size_t>(size), 0);
        // Copies byte by byte with a range check, so an offset before the start or past the end
        // yields zeros instead of reading outside Data.
        for (int32_t k = 0; k < size; ++k) {
            const int64_t at = start + k;
            if (at >= 0 && at < static_cast<int64_t>(Data.size())) field[k] = Data[static_cast<size_t>(at)];
        }
        std::u16string value = info.ExportFun(field.data(), size, static_cast<uint32_t>(CodePage));
        // A tab inside a value would split it into two columns, shifting every later column
        // against the header.
        std::erase(value, u'\t');
        AppendTabJoined(line, first, value);
    }
    return line;
}

int32_t TSDKSttpCustomItem::GetDeviceNumber(const uint8_t* ADeviceNo16)
{
    return TSttpProtocol::GetDeviceNumber(ADeviceNo16);
}

// ---- construction patterns ----

void TSDKSttpCustomItem::IndexImportLines(TStream* Stream, int32_t CodePage)
{
    IndexImportLines(Stream, CodePage, CodePage);
}

void TSDKSttpCustomItem::IndexImportLines(TStream* Stream, int32_t LineCodePage, int32_t TextCodePage)
{
    FImportLinesInfo = TSDKUtils::GetFileLinesInfo(Stream, LineCodePage);
    // Cleared first, so an empty file leaves no mapping from a previous file.
    FImportFieldIndexs.clear();
    if (FImportLinesInfo.empty()) {
        FTotal = 0;
        return;
    }
    FTotal = static_cast<int32_t>(FImportLinesInfo.size()) - 1;
    // Positions in FImportFieldIndexs follow the header's columns and are matched against FFields;
    // ReadImportValues later splits rows in the same order.
    const std::u16string header = TSDKUtils::ReadLineFromFileStream(Stream, FImportLinesInfo[0], TextCodePage);
    FImportFieldIndexs =
        TSDKUtils::GetFieldLineIndexs(header, FFields, static_cast<int32_t>(FFields.size()));
}

void TSDKSttpCustomItem::IndexImportLines()
{
    // ExecParams throws in stream mode before the lock is touched, so FSttpProtocol is never
    // dereferenced while null.
    const TSKDExecParams& params = ExecParams();
    // The task's file stream is shared, and indexing moves its position, so the lock is held for
    // the whole scan.
    TMyLockGuard guard(FSttpProtocol->Lock());
    IndexImportLines(params.FileStream, params.FileCodePage);
}

void TSDKSttpCustomItem::WriteExportHeader()
{
    AppendExportLine(GetExportHeaderLine(FFields, static_cast<int32_t>(FFields.size())));
}

void TSDKSttpCustomItem::AppendExportLine(const std::u16string& Line)
{
    const TSKDExecParams& params = ExecParams();
    // Upload items write into the task's stream; without one there is nowhere to append.
    if (!params.FileStream) throw std::logic_error("the task has no export file");
    TSDKUtils::WriteLineToFileStream(params.FileStream, Line, params.FileCodePage);
}

// ---- step patterns ----

TMyStrings TSDKSttpCustomItem::ReadImportValues(TStream* Stream, int32_t CodePage, int32_t Index) const
{
    const int64_t line = static_cast<int64_t>(Index) + 1;
    // Out-of-range rows give an empty list; DownloadStep then reports a field-count mismatch
    // unless the header mapped no columns.
    if (Index < 0 || line >= static_cast<int64_t>(FImportLinesInfo.size())) return {};
    const std::u16string text =
        TSDKUtils::ReadLineFromFileStream(Stream, FImportLinesInfo[static_cast<size_t>(line)], CodePage);
    return TSDKUtils::SplitString(text, u"\t");
}

TMyBytes TSDKSttpCustomItem::ImportValuesToRecord(const TMyStrings& Values, int32_t RecordSize,
                                                  int32_t CodePage) const
{
    // Starts all zero, so unmapped columns and unset bytes go to the device as zeros.
    TMyBytes record(static_cast<size_t>(std::max(RecordSize, 0)), 0);
    ImportRecordFields(Values, FImportFieldIndexs, FFields, record.data(), record.size(),
                       static_cast<uint32_t>(CodePage));
    return record;
}

TSDKSttpSendResult TSDKSttpCustomItem::DownloadStep(int32_t Index, TMyBytes& Data, uint16_t Cmd,
                                                    int32_t RecordSize)
{
    // Taken once for all reports from this step.
    const auto total = static_cast<uint32_t>(FTotal);
    // Row indexes run 0..FTotal-1, so reaching FTotal means every row has been sent and success is
    // reported.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    const TSKDExecParams& params = ExecParams();
    const TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, Index);
    // Each value must line up with one header column; a row with more or fewer tabs stops the
    // whole download.
    if (values.size() != FImportFieldIndexs.size()) {
        // Index + 1 reports the row 1-based.
        DoProgress(SDK_ERR_FIELD_COUNT, static_cast<uint32_t>(Index) + 1, total);
        return srExit;
    }
    // Param is 16 bits, so row 65536 goes out with Param 0. JudgeAnswer compares with the same
    // truncation.
    Data = Package(Cmd, static_cast<uint16_t>(Index),
                   ImportValuesToRecord(values, RecordSize, DeviceCodePage()));
    return srContinue;
}

TSDKSttpSendResult TSDKSttpCustomItem::UploadStep(int32_t Index, TMyBytes& Data, uint16_t Cmd,
                                                  const TMyBytes& RequestData)
{
    // Only equality ends the upload, so the loop must step Index by one from 0.
    if (Index == FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(Cmd, static_cast<uint16_t>(Index), RequestData);
    return srContinue;
}

TSDKAnswerJudgement TSDKSttpCustomItem::JudgeAnswer(int32_t Index, const TMyBytes& Answer,
                                                    uint16_t ExpectedCmd, int32_t MinDataLen)
{
    // Reports count rows 1-based, like DownloadStep.
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    // An answer of 12 bytes or fewer cannot be parsed; it goes to DoCommonProgress raw.
    if (Answer.size() <= 12) {
        DoCommonProgress(Answer, reportIndex, total);
        return TSDKAnswerJudgement::ajStop;
    }
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Answer);
    // 16 bytes of header: a 20-byte answer has 4 real data bytes. Both the header's DataLen and
    // this length must reach MinDataLen.
    const int64_t realDataLen = Answer.size() > 16 ? static_cast<int64_t>(Answer.size()) - 16 : 0;
    const bool expected = head.CMD == ExpectedCmd && head.DataLen >= MinDataLen &&
                          realDataLen >= MinDataLen;
    if (!expected) {
        DoCommonProgress(Answer, reportIndex, total);
        return TSDKAnswerJudgement::ajStop;
    }
    if (head.Param == static_cast<uint16_t>(Index)) return TSDKAnswerJudgement::ajConfirmed;
    // With FParamCountOut 2, mismatches at counts 0, 1 and 2 retry, and the fourth stops with the
    // mismatch code.
    if (FParamCount > FParamCountOut) {
        DoProgress(SDK_ERR_PARAM_MISMATCH, reportIndex, total);
        return TSDKAnswerJudgement::ajStop;
    }
    // Grows across mismatches until ConfirmAnswer resets it on a confirmed answer.
    ++FParamCount;
    return TSDKAnswerJudgement::ajRetry;
}

TSDKSttpRecvCheck TSDKSttpCustomItem::ConfirmAnswer(
    int32_t Index, const TMyBytes& Answer, uint16_t ExpectedCmd, int32_t MinDataLen,
    const std::function<void(const TMyBytes& Payload)>& OnConfirmed)
{
    switch (JudgeAnswer(Index, Answer, ExpectedCmd, MinDataLen)) {
    case TSDKAnswerJudgement::ajConfirmed:
        // The callback sees the data before progress is reported, so it can store the record for
        // the step it confirms.
        if (OnConfirmed) OnConfirmed(TSttpProtocol::GetData(Answer));
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
        // Each index gets a fresh allowance of Param mismatches.
        FParamCount = 0;
        return rcContinue;
    case TSDKAnswerJudgement::ajRetry: return rcRetry;
    default: return rcStop;
    }
}

}  // namespace scalink
