#include "items/commodity/plu_item.h"

#include "items/code_page.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace scalink {
namespace {

constexpr size_t kName1Field = 3;
const TMyBytes kUploadRequestData = {0x00, 0x01};

bool IsSkippedOnExport(const std::u16string& name)
{
    return name == u"%Nil%" || name == u"Reserve" || name == u"NameExpand";
}

}  // namespace

TSDKSttpPLUItem::TSDKSttpPLUItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    InitFields();
    if (!HasTask()) return;
    AParams = ExecParams();
    switch (AParams.ProcType) {
    case ptDown:
        FUnitPriceMultiple = PLUPriceMultiple(DeviceInfo().AUnitPriceDot);
        // Without a layout nothing will be sent: leave the scale's clock alone as well.
        if (FLayout == TPLULayout::None) break;
        SynchronizeTime();
        IndexImportLines();
        break;
    case ptUp:
        FUnitPriceMultiple = PLUPriceMultiple(DeviceInfo().AUnitPriceDot);
        if (FLayout == TPLULayout::None) break;
        WriteExportHeader();
        FTotal = UPDataCountAt(GetUPDataCount(), 0);
        break;
    case ptDel: FTotal = 1; break;
    default: break;
    }
    CapTotal();
}

TSDKSttpPLUItem::TSDKSttpPLUItem(const std::u16string& AFileName) : TSDKSttpCustomItem(AFileName)
{
    InitFields();
    FileStream = std::make_unique<TMemoryStream>();
    FileStream->LoadFromFile(std::filesystem::path(AFileName));
    // The UTF-8 line index always steps over a byte-order mark; give a file without one its mark so
    // that the header's first three bytes are not taken for it.
    TMyBytes& bytes = FileStream->Bytes();
    if (!(bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)) {
        bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF});
    }
    AParams.FileCodePage = kCodePageUTF8;
    AParams.ProcType = ptStream;
    AParams.InFileName = AFileName;
    AParams.FileStream = FileStream.get();
    IndexImportLines(FileStream.get(), kCodePageUTF8);
    CapTotal();
}

TSDKSttpPLUItem::TSDKSttpPLUItem(TBareStreamItem) : TSDKSttpCustomItem(std::u16string()) { InitFields(); }

TSDKSttpPLUItem::~TSDKSttpPLUItem() = default;

void TSDKSttpPLUItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FLayout = PLULayoutFromLFCodeCount(Support_LFCode_Count());
    if (FLayout == TPLULayout::None) {
        FFields.assign(kPLUFieldCount, TSDKRAMFieldInfo{});
        return;
    }
    FFields.reserve(kPLUFieldCount);
    for (const TPLUFieldSpec& spec : kPLUFields) {
        FFields.push_back(SetFieldInfo(spec.ImportName, PLUImportFun(spec.Import(FLayout)),
                                       PLUExportFun(spec.Export(FLayout)), spec.Offset(FLayout),
                                       spec.Size(FLayout)));
    }
}

void TSDKSttpPLUItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    TSDKSttpCustomItem::DescribeColumns(Columns);
    Columns.Notes = "One 512-byte record per line; a task moves at most 20000 PLUs.";
    if (FLayout != TPLULayout::Digits8) return;
    for (TSDKItemColumn& column : Columns.Columns) {
        if (column.Name == "Name1") column.Notes = "up to 100 bytes: bytes 41 to 100 go into NameExpand";
        if (column.Name == "NameExpand") column.Notes = "filled from Name1; exported as part of Name1";
    }
}

void TSDKSttpPLUItem::CapTotal()
{
    if (FTotal > kPLUMaxPerTask - 1) FTotal = kPLUMaxPerTask;
}

bool TSDKSttpPLUItem::RefuseWithoutLayout()
{
    if (FLayout != TPLULayout::None) return false;
    DoProgress(SDK_ERR_NO_RECORD_LAYOUT, 0, static_cast<uint32_t>(FTotal));
    return true;
}

size_t TSDKSttpPLUItem::ReadRowValues(TStream* Stream, int32_t FileCodePage, int32_t Index)
{
    const size_t line = static_cast<size_t>(Index) + 1;
    if (Index < 0 || line >= FImportLinesInfo.size()) return 0;
    if (auto* memory = dynamic_cast<TMemoryStream*>(Stream); memory && FileCodePage == kCodePageUTF8) {
        return SplitUtf8Row(TSDKUtils::LineBytes(*memory, FImportLinesInfo[line]));
    }
    const std::u16string text = TSDKUtils::ReadLineFromFileStream(Stream, FImportLinesInfo[line], FileCodePage);
    // Split at tabs like TSDKUtils::SplitString (no text: no values; n tabs: n + 1 values), but into
    // the strings of the previous row so that their buffers are reused.
    size_t count = 0;
    for (size_t start = 0; !text.empty();) {
        const size_t tab = text.find(u'\t', start);
        const size_t end = tab == std::u16string::npos ? text.size() : tab;
        if (count == FRowValues.size()) FRowValues.emplace_back();
        FRowValues[count++].assign(text, start, end - start);
        if (tab == std::u16string::npos) break;
        start = tab + 1;
    }
    return count;
}

size_t TSDKSttpPLUItem::SplitUtf8Row(std::span<const uint8_t> Line)
{
    if (Line.empty()) return 0;
    const uint8_t* bytes = Line.data();
    const size_t length = Line.size();
    // A tab byte is always a whole character in UTF-8, so splitting before decoding gives the values
    // that decoding the line and splitting it would give.
    size_t count = 0;
    for (size_t start = 0;;) {
        const auto* tab = static_cast<const uint8_t*>(std::memchr(bytes + start, '\t', length - start));
        const size_t end = tab ? static_cast<size_t>(tab - bytes) : length;
        if (count == FRowValues.size()) FRowValues.emplace_back();
        DecodeUtf8Into(bytes + start, end - start, FRowValues[count++]);
        if (!tab) break;
        start = end + 1;
    }
    return count;
}

TSDKSttpSendResult TSDKSttpPLUItem::EncodeRecord(int32_t Index, uint8_t* Record, TStream* Stream,
                                                 int32_t FileCodePage, int32_t RecordCodePage, bool SpillName1)
{
    const size_t count = ReadRowValues(Stream, FileCodePage, Index);
    if (count != FImportFieldIndexs.size()) return srExit;
    const TMyStrings& values = FRowValues;

    FFlag = srNone;
    FCodecContext.UnitPriceMultiple = FUnitPriceMultiple;
    FCodecContext.Flag = &FFlag;
    TPLUCodecScope scope(FCodecContext);
    const auto codePage = static_cast<uint32_t>(RecordCodePage);
    for (size_t i = 0; i < count; ++i) {
        const int32_t f = FImportFieldIndexs[i];
        if (f < 0) continue;
        const TSDKRAMFieldInfo& field = FFields[static_cast<size_t>(f)];
        if (!field.ImportFun) continue;
        field.ImportFun(values[i], Record + field.Offset, field.Size, codePage);
        if (FFlag == srNext) return srNext;
        if (SpillName1 && static_cast<size_t>(f) == kName1Field) {
            field.ImportFun(values[i], Record + kPLUNameExpandOffset8, kPLUNameExpandSize, codePage);
        }
    }
    return srContinue;
}

TSDKSttpSendResult TSDKSttpPLUItem::EncodeRow(int32_t Index, TMyBytes& Data, TStream* Stream, int32_t FileCodePage,
                                              int32_t RecordCodePage, bool SpillName1)
{
    TMyBytes record(kPLURecordSize, 0);
    const TSDKSttpSendResult result =
        EncodeRecord(Index, record.data(), Stream, FileCodePage, RecordCodePage, SpillName1);
    if (result != srContinue) return result;
    Data = Package(kCmdPLUDown, static_cast<uint16_t>(Index), record);
    return srContinue;
}

TSDKSttpSendResult TSDKSttpPLUItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    const TSDKSttpSendResult result = EncodeRow(Index, Data, AParams.FileStream, AParams.FileCodePage,
                                                DeviceCodePage(), FLayout == TPLULayout::Digits8);
    if (result == srExit) {
        DoProgress(SDK_ERR_FIELD_COUNT, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
    }
    return result;
}

TSDKSttpRecvCheck TSDKSttpPLUItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult TSDKSttpPLUItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    return UploadStep(Index, Data, kCmdPLUUp, kUploadRequestData);
}

TSDKSttpRecvCheck TSDKSttpPLUItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdPLUUp, kPLURecordSize, [this](const TMyBytes& Payload) {
        AppendExportLine(PLURecordToExportLine(Payload.data(), DeviceCodePage()));
    });
}

TSDKSttpSendResult TSDKSttpPLUItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdPLUDelete, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpPLUItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    switch (JudgeAnswer(Index, Data, kCmdSuccess)) {
    case TSDKAnswerJudgement::ajConfirmed:
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
        DoProgress(SDK_OK, static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(FTotal));
        FParamCount = 0;
        return rcStop;
    case TSDKAnswerJudgement::ajRetry: return rcRetry;
    case TSDKAnswerJudgement::ajStop: break;
    }
    return rcStop;
}

TSDKSttpSendResult TSDKSttpPLUItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index >= FTotal || !AParams.FileStream) return srExit;
    // Only a NameExpand column fills NameExpand here: Name1 does not spill.
    return EncodeRow(Index, Data, AParams.FileStream, kCodePageUTF8, DeviceCodePage(), false);
}

TSDKSttpRecvCheck TSDKSttpPLUItem::Stream_SetRecvData(int32_t, const TMyBytes&) { return rcContinue; }

std::u16string TSDKSttpPLUItem::PLURecordToExportLine(const uint8_t* Record, int32_t CodePage) const
{
    TPLUCodecContext context = FCodecContext;
    context.UnitPriceMultiple = FUnitPriceMultiple;
    context.Flag = nullptr;
    TPLUCodecScope scope(context);
    const auto codePage = static_cast<uint32_t>(CodePage);
    std::u16string line;
    bool first = true;
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TSDKRAMFieldInfo& field = FFields[i];
        if (!field.ExportFun || IsSkippedOnExport(field.ImportName)) continue;
        std::u16string value;
        if (i == kName1Field) {
            // The name continues in NameExpand on the 8-digit layout; decoding both together keeps
            // a character cut at byte 40 whole.
            uint8_t name[kPLUNameSize + kPLUNameExpandSize] = {};
            std::memcpy(name, Record + field.Offset, kPLUNameSize);
            if (FLayout == TPLULayout::Digits8) {
                std::memcpy(name + kPLUNameSize, Record + kPLUNameExpandOffset8, kPLUNameExpandSize);
            }
            value = field.ExportFun(name, sizeof name, codePage);
        } else {
            value = field.ExportFun(Record + field.Offset, field.Size, codePage);
        }
        std::erase(value, u'\t');
        if (!first) line.push_back(u'\t');
        first = false;
        line += value;
    }
    return line;
}

}  // namespace scalink
