// The base of every data item: the state all items share, the operation pair bound for the task's
// action, and the steps that the items repeat (record-count request, clock, export lines, answer
// confirmation).
//
// Writing an item:
// - Derive from TSDKSttpCustomItem and override the operations of the actions the data type has.
// - A derived constructor calls InitFields() first: virtual calls made by the base constructor
//   would not reach the derived class, so the base constructor leaves that to it. InitFields
//   overrides call the base first (which clears FFields), so calling them again is harmless.
// - Register the class in items/item_registry.cpp.
// - `scalink columns` and docs/file-formats.md describe the item's files from FFields (see
//   items/item_columns.h): for the action ptStream on a task, a constructor must do nothing but
//   InitFields. Override DescribeColumns where the files hold more than the field table.
#pragma once

#include "items/answer_rules.h"
#include "items/sys_data.h"
#include "items/exec_params.h"
#include "support/my_types.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace scalink {

class TSDKTaskContext;
class TStream;
class TMemoryStream;
class TSDKSttpCustomItem;
struct TSDKSttpCustomItemClass;
struct TSDKItemColumns;

using TSDKSttpItemGetSendData = TSDKSttpSendResult (TSDKSttpCustomItem::*)(int32_t Index,
                                                                          TMyBytes& Data);
using TSDKSttpItemSetRecvData = TSDKSttpRecvCheck (TSDKSttpCustomItem::*)(int32_t Index,
                                                                         const TMyBytes& Data);

// The clock request of SynchronizeTime: 6 bytes of BCD "YYMMDDhhmmss" and one zero byte.
constexpr uint16_t kCmdClockSet = 0xD52F;

// How JudgeAnswer classed an answer to the packet of an index.
enum class TSDKAnswerJudgement : uint8_t {
    ajConfirmed,  // the expected command with the index's Param (and enough data)
    ajRetry,      // the expected command for another Param, retries left: wait for another answer
    ajStop        // anything else; the code has been reported
};

class TSDKSttpCustomItem {
public:
    // Task mode: binds the pair of operations of the task's action.
    explicit TSDKSttpCustomItem(TSDKTaskContext* SttpProtocol);
    // Stream mode, without a task: binds the Stream_ pair. The base does not read the file or the
    // stream; items that have a stream mode load their input themselves.
    explicit TSDKSttpCustomItem(const std::u16string& AFileName);
    explicit TSDKSttpCustomItem(TMemoryStream* AFileStream);
    virtual ~TSDKSttpCustomItem();
    TSDKSttpCustomItem(const TSDKSttpCustomItem&) = delete;
    TSDKSttpCustomItem& operator=(const TSDKSttpCustomItem&) = delete;

    // The item class for a data-type code, or none (codes 9, 10, 16, 22 and unknown codes).
    static std::optional<TSDKSttpCustomItemClass> GetItem(int32_t DataType);

    // ---- the operations; the base sends nothing and stops at the first answer ----
    virtual TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data);
    virtual TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data);
    virtual TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data);
    virtual TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data);
    virtual TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data);
    virtual TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data);
    // Fills FFields; the base clears it.
    virtual void InitFields();
    // Appends the columns of this data type's import and export files to Columns: the base lists
    // FFields in order (items/item_columns.cpp).
    virtual void DescribeColumns(TSDKItemColumns& Columns) const;
    virtual TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data);
    virtual TSDKSttpRecvCheck Stream_SetRecvData(int32_t Index, const TMyBytes& Data);

    // Call the bound pair (what the transfer loop does). Without a bound pair (an action above
    // ptStream) they raise std::logic_error.
    TSDKSttpSendResult GetSendData(int32_t Index, TMyBytes& Data);
    TSDKSttpRecvCheck SetRecvData(int32_t Index, const TMyBytes& Data);

    // ---- helpers ----

    // 6 or 8 digits of PLU number, from the device's board type and version; 8 without a task;
    // -1 for an unknown board type.
    int32_t Support_LFCode_Count() const;
    // The same rule for a board type and a version.
    static int32_t LFCodeCountFor(uint8_t BoardType, uint16_t Version);

    // Re-encodes SourceStream, from its start, block by block of BufferSize bytes (a character cut
    // by a block boundary is converted as two broken pieces) and appends the bytes to DestStream,
    // whose position is then 0. A BufferSize of 0 or less converts everything as one block.
    static void ConvertStreamEncoding(TStream& SourceStream, TMemoryStream& DestStream,
                                      int32_t SourceCodePage, int32_t DestCodePage,
                                      int32_t BufferSize);

    // The record-count request on a new client: the first 20 data bytes of the answer (ten
    // big-endian counts; missing bytes are 0), or 20 zero bytes without a valid answer.
    TMyBytes GetUPDataCount();
    // Count number Slot (0 = PLUs, 1..4 = note tables, 7 = PLU extras, 8 = nutrition,
    // 9 = suppliers) of a GetUPDataCount answer.
    static int32_t UPDataCountAt(const TMyBytes& Counts, int Slot);

    // Sets the device clock to the local time; false (after DoCommonProgress (answer, 0, 0)) when
    // the device does not confirm.
    bool SynchronizeTime();
    // The clock request's data for a moment: its local time as BCD "YYMMDDhhmmss" and a zero byte.
    static TMyBytes ClockData(std::time_t When);

    // Tab-joined names of the fields that have an export codec, less "%Nil%" and "Reserve".
    static std::u16string GetExportHeaderLine(const TSDKRAMFieldDynArray& Fields,
                                              int32_t FieldCount);
    // The same fields exported from the record at Data[Offset...]; tabs are removed from values.
    // Bytes beyond the end of Data read as zero.
    static std::u16string RecordToExportLine(const TMyBytes& Data, const TSDKRAMFieldDynArray& Fields,
                                             int32_t FieldCount, int32_t Offset, int32_t CodePage);
    static int32_t GetDeviceNumber(const uint8_t* ADeviceNo16);

    // ---- access to the task (task mode) ----

    bool HasTask() const { return FSttpProtocol != nullptr; }
    // The task's parameters; raises std::logic_error in stream mode.
    const TSKDExecParams& ExecParams() const;
    // The device's identity answer (all zero in stream mode).
    const TSDKSttpDeviceInfo& DeviceInfo() const;
    // The code page of text in device records: the device's, 936 in stream mode.
    int32_t DeviceCodePage() const;
    // Forward to the task; nothing happens in stream mode.
    void DoProgress(uint32_t ErrorCode, uint32_t Index, uint32_t Total);
    void DoCommonProgress(const TMyBytes& Data, uint32_t Index, uint32_t Total);
    bool Terminated() const;

    // A packet from this item: Sign 0xF400, DeviceID FDeviceNo, PackageNO 0.
    TMyBytes Package(uint16_t Cmd, uint16_t Param, const TMyBytes& Data = {}) const;
    // The same packet built in Out (see TSttpProtocol::StartPackage): fill Len bytes, then SealPackage.
    uint8_t* StartPackage(TMyBytes& Out, uint16_t Cmd, uint16_t Param, uint32_t Len) const;

    // ---- construction patterns ----

    // Download with an import file: under the task's lock, index the lines of the task's stream
    // in its FileCodePage; FTotal := lines - 1 (0 without lines); map the header (line 0) to
    // FImportFieldIndexs.
    void IndexImportLines();
    // The same over any stream, without a lock (stream mode).
    void IndexImportLines(TStream* Stream, int32_t CodePage);
    // The same with the lines walked as LineCodePage prescribes (the byte-order mark it skips) and
    // the header decoded in TextCodePage: for text that carries no mark but is not 8-bit.
    void IndexImportLines(TStream* Stream, int32_t LineCodePage, int32_t TextCodePage);
    // Upload: writes GetExportHeaderLine(FFields) as the first line of the task's export file.
    void WriteExportHeader();
    // Appends a line to the task's export file in the task's FileCodePage.
    void AppendExportLine(const std::u16string& Line);

    // ---- step patterns ----

    // Data row Index (line Index + 1) of Stream split at tabs.
    TMyStrings ReadImportValues(TStream* Stream, int32_t CodePage, int32_t Index) const;
    // A zeroed record of RecordSize bytes with every mapped column written by its import codec
    // in CodePage. Fields that do not lie inside the record are left out.
    TMyBytes ImportValuesToRecord(const TMyStrings& Values, int32_t RecordSize,
                                  int32_t CodePage) const;
    // The download step: (0, Index, FTotal) and srExit past the last row; (259, Index + 1,
    // FTotal) and srExit for a row whose field count differs from the header's; otherwise the
    // record in a packet with Cmd and Param = Index, and srContinue.
    TSDKSttpSendResult DownloadStep(int32_t Index, TMyBytes& Data, uint16_t Cmd, int32_t RecordSize);
    // The upload step: (0, Index, FTotal) and srExit at Index = FTotal; otherwise the request
    // packet with Cmd, Param = Index and RequestData, and srContinue.
    TSDKSttpSendResult UploadStep(int32_t Index, TMyBytes& Data, uint16_t Cmd,
                                  const TMyBytes& RequestData = {});

    // The confirmation rule without the confirmed branch: a short answer or an unexpected one is
    // reported through DoCommonProgress (ajStop); the expected command for another Param is
    // tolerated while FParamCount <= FParamCountOut (ajRetry, FParamCount + 1), then reported as
    // 263 (ajStop). The expected answer has command ExpectedCmd, Param = Index and at least
    // MinDataLen data bytes, by its header and by its real length.
    TSDKAnswerJudgement JudgeAnswer(int32_t Index, const TMyBytes& Answer, uint16_t ExpectedCmd,
                                    int32_t MinDataLen = 0);
    // The whole rule: a confirmed answer runs OnConfirmed with its data part, reports (1,
    // Index + 1, FTotal), resets FParamCount and gives rcContinue; ajRetry gives rcRetry and
    // ajStop rcStop.
    TSDKSttpRecvCheck ConfirmAnswer(int32_t Index, const TMyBytes& Answer, uint16_t ExpectedCmd,
                                    int32_t MinDataLen = 0,
                                    const std::function<void(const TMyBytes& Payload)>& OnConfirmed = {});

    // ---- fields ----
    TSDKSttpItemGetSendData FGetSendData = nullptr;
    TSDKSttpItemSetRecvData FSetRecvData = nullptr;
    TSDKTaskContext* FSttpProtocol = nullptr;  // null in stream mode
    int32_t FTotal = 0;
    // Package bookkeeping of the image and file items.
    int32_t pakageTotal = 0;
    int32_t lastPakageNum = 0;
    int32_t perImgPackageNumer = 0;
    int32_t sendPerImgIndex = 0;
    int32_t perImgSize = 0;
    std::unique_ptr<TMemoryStream> FImageStream;  // created and freed by the transfer loop
    int32_t FTotalBytes = 0;
    TMyIntegers FImportFieldIndexs;
    TSDKRAMFieldDynArray FFields;
    int32_t FDataIndex = 0;
    int32_t FTimeOut = 0;        // receive time-out of the loop, ms
    int32_t FDeviceNo = 0;       // set by the loop after construction
    int32_t FParamCountOut = 0;  // set by the loop before every send
    int32_t FParamCount = 0;
    TParamEchoRule FParamEcho;  // whether this task's scale echoes Param (items/answer_rules.h)
    TSDKLinesInfo FImportLinesInfo;  // filled by IndexImportLines

private:
    void InitCommon();
};

// Number of entries of FFields to use for a FieldCount argument.
inline size_t UsableFieldCount(const TSDKRAMFieldDynArray& Fields, int32_t FieldCount)
{
    return FieldCount <= 0 ? 0 : std::min(Fields.size(), static_cast<size_t>(FieldCount));
}

}  // namespace scalink
