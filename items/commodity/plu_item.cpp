#include "items/commodity/plu_item.h"

#include "items/ascii_import.h"
#include "items/bare_digits.h"
#include "items/code_page.h"
#include "items/commodity/plu_fused_row.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scalink {
namespace {

constexpr size_t kName1Field = 3;
const TMyBytes kUploadRequestData = {0x00, 0x01};

// Of 16 bytes: which are tabs, and which lie outside 0x01..0x7F (bit i for byte i).
struct TByteClasses {
    uint32_t Tabs;
    uint32_t NotAscii;
};

TByteClasses Classify16(const uint8_t* bytes)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const auto tabs = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
    // A byte's top bit, or all of them for a zero byte.
    const auto notAscii = _mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    return {static_cast<uint32_t>(tabs), static_cast<uint32_t>(notAscii)};
#else
    TByteClasses classes{0, 0};
    for (unsigned i = 0; i < 16; ++i) {
        classes.Tabs |= uint32_t{bytes[i] == '\t'} << i;
        classes.NotAscii |= uint32_t{bytes[i] == 0 || bytes[i] >= 0x80} << i;
    }
    return classes;
#endif
}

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
        ShareRecords();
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

void TSDKSttpPLUItem::ShareRecords()
{
    const auto* file = dynamic_cast<const TMemoryStream*>(AParams.FileStream);
    if (!file || FTotal <= 0) return;
    // All a record's bytes depend on besides its row: the file's columns come from the file itself.
    const std::string settings = "PLU " + std::to_string(AParams.DataType) + ' ' +
                                 std::to_string(static_cast<int>(FLayout)) + ' ' +
                                 std::to_string(AParams.FileCodePage) + ' ' + std::to_string(DeviceCodePage()) +
                                 ' ' + std::to_string(FUnitPriceMultiple) + ' ' +
                                 std::to_string(static_cast<int>(FCodecContext.DecimalSeparator));
    FSharedRecords = TSharedRecords::Join(file->Bytes(), settings, static_cast<size_t>(FTotal), kPLURecordSize + 2);
}

size_t TSDKSttpPLUItem::ReadRowValues(TStream* Stream, int32_t FileCodePage, int32_t Index)
{
    const size_t line = static_cast<size_t>(Index) + 1;
    if (Index < 0 || line >= FImportLinesInfo.size()) return 0;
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

size_t TSDKSttpPLUItem::SplitUtf8Row(const TMemoryStream& Stream, int32_t Index)
{
    FHasDecodedValue = false;
    const size_t line = static_cast<size_t>(Index) + 1;
    if (Index < 0 || line >= FImportLinesInfo.size()) return 0;
    const std::span<const uint8_t> bytes = TSDKUtils::LineBytes(Stream, FImportLinesInfo[line]);
    if (bytes.empty()) return 0;
    FRowLine = bytes.data();
    const size_t length = bytes.size();
    // A tab byte is always a whole character in UTF-8, so splitting before decoding gives the values
    // that decoding the line and splitting it would give. Sixteen bytes at a time, the tabs are found
    // and the bytes outside 0x01..0x7F noted, in one pass.
    TValueSpan* spans = FRowSpans.data();
    size_t count = 0;
    size_t start = 0;
    bool outside = false;
    for (size_t at = 0; at < length; at += 16) {
        // The last bytes are classified in a copy filled up with ASCII.
        uint8_t tail[16];
        const uint8_t* chunk = FRowLine + at;
        if (length - at < 16) {
            std::memset(tail, 'A', sizeof tail);
            std::memcpy(tail, chunk, length - at);
            chunk = tail;
        }
        auto [tabs, notAscii] = Classify16(chunk);
        // Room for a value per tab of this chunk and the last value: the loop below only writes.
        if (FRowSpans.size() < count + 17) {
            FRowSpans.resize(2 * FRowSpans.size() + 32);
            spans = FRowSpans.data();
        }
        for (; tabs != 0; tabs &= tabs - 1) {
            const uint32_t before = (tabs & (0 - tabs)) - 1;  // the bytes before this tab
            const size_t tab = at + static_cast<size_t>(__builtin_ctz(tabs));
            outside = outside || (notAscii & before) != 0;
            spans[count++] = {static_cast<uint32_t>(start), static_cast<uint32_t>(tab - start), !outside};
            notAscii &= ~before;
            start = tab + 1;
            outside = false;
        }
        outside = outside || notAscii != 0;
    }
    spans[count++] = {static_cast<uint32_t>(start), static_cast<uint32_t>(length - start), !outside};
    return count;
}

const std::u16string& TSDKSttpPLUItem::DecodedValue(size_t Column)
{
    if (!FHasDecodedValue || FDecodedColumn != Column) {
        const TValueSpan span = FRowSpans[Column];
        DecodeUtf8Into(FRowLine + span.Start, span.Size, FDecodedValue);
        FDecodedColumn = Column;
        FHasDecodedValue = true;
    }
    return FDecodedValue;
}

bool TSDKSttpPLUItem::ImportShortcut(size_t Column, const TSDKRAMFieldInfo& Field, uint8_t* Data, int32_t Size,
                                     uint32_t CodePage, bool KeepsAscii) const
{
    // The codec's shortcuts take the bytes as they are; plain ASCII decodes to the same characters.
    const TValueSpan span = FRowSpans[Column];
    const std::string_view bytes(reinterpret_cast<const char*>(FRowLine) + span.Start, span.Size);
    return span.PlainAscii ? Field.ImportAscii && Field.ImportAscii(bytes, Data, Size, KeepsAscii)
                           : Field.ImportUtf8 && Field.ImportUtf8(bytes, Data, Size, CodePage);
}

void TSDKSttpPLUItem::ImportValue(size_t Column, const TSDKRAMFieldInfo& Field, uint8_t* Data, int32_t Size,
                                  uint32_t CodePage, bool KeepsAscii)
{
    if (!FRowLine) {
        Field.ImportFun(FRowValues[Column], Data, Size, CodePage);
    } else if (!ImportShortcut(Column, Field, Data, Size, CodePage, KeepsAscii)) {
        Field.ImportFun(DecodedValue(Column), Data, Size, CodePage);
    }
}

// Inlined into the row's loop: a call per column costs as much as the commonest values' encoding.
__attribute__((always_inline)) inline bool TSDKSttpPLUItem::ImportStep(const TPLUColumnStep& Step, uint8_t* Data,
                                                                       uint32_t CodePage, bool KeepsAscii)
{
    const TValueSpan& span = FRowSpans[Step.Column];
    const std::string_view bytes(reinterpret_cast<const char*>(FRowLine) + span.Start, span.Size);
    if (!span.PlainAscii) {
        switch (Step.Codec) {
        case TPLUStepCodec::Name: return TPLUCodecs::ImportNameUtf8(bytes, Data, Step.Size, CodePage);
        case TPLUStepCodec::ASC: return TMySysData::SetASCUtf8(bytes, Data, Step.Size, CodePage);
        case TPLUStepCodec::Other:
            return Step.Field->ImportUtf8 && Step.Field->ImportUtf8(bytes, Data, Step.Size, CodePage);
        default: return false;
        }
    }
    // The commonest values are encoded here; what they do not take goes to the codec's shortcut.
    switch (Step.Codec) {
    case TPLUStepCodec::BIN:
        return PutBINDigits(bytes, Data, Step.Size) || TMySysData::SetBINAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::BCD:
        return (Step.Size > 0 && PackBCDDigits(bytes, Data, Step.Size)) ||
               TMySysData::SetBCDAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::ASC:
        if (KeepsAscii && Step.Size > 0) {
            std::memcpy(Data, bytes.data(), std::min(bytes.size(), static_cast<size_t>(Step.Size)));
            return true;
        }
        return TMySysData::SetASCAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::Name: return TPLUCodecs::ImportNameAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::Price: TPLUCodecs::ImportPriceAscii(bytes, Data, Step.Size, FCodecContext); return true;
    case TPLUStepCodec::DateTime: return TPLUCodecs::ImportDateTimeAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::TaxRate: TPLUCodecs::ImportTaxRateAscii(bytes, Data, Step.Size, FCodecContext); return true;
    case TPLUStepCodec::PLUNumber:
        TPLUCodecs::ImportPLUNumberAscii(bytes, Data, Step.Size, FCodecContext);
        return true;
    case TPLUStepCodec::Zero: return TPLUCodecs::ImportZeroAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::Other:
        return Step.Field->ImportAscii && Step.Field->ImportAscii(bytes, Data, Step.Size, KeepsAscii);
    case TPLUStepCodec::Skip:
    case TPLUStepCodec::Bin1:
    case TPLUStepCodec::Bin2:
    case TPLUStepCodec::Bin4: break;
    }
    return false;
}

TSDKSttpSendResult TSDKSttpPLUItem::EncodeRecord(int32_t Index, uint8_t* Record, TStream* Stream,
                                                 int32_t FileCodePage, int32_t RecordCodePage, bool SpillName1)
{
    // The stream is the same from row to row: what it is is asked once.
    if (Stream != FRowStream) {
        FRowStream = Stream;
        FRowMemory = dynamic_cast<const TMemoryStream*>(Stream);
    }
    const TMemoryStream* memory = FileCodePage == kCodePageUTF8 ? FRowMemory : nullptr;
    // The columns are fixed once the file is indexed, before the first row: the plan is made then.
    if (!FColumnPlanMade || FColumnPlanSpills != SpillName1 || FColumnPlanCodePage != RecordCodePage) {
        FColumnPlan = PlanPLUColumns(FImportFieldIndexs, FFields, SpillName1 ? int32_t{kName1Field} : -1);
        FFusedColumns = FusePLUColumns(FColumnPlan, FImportFieldIndexs.size(), kPLURecordSize);
        FColumnPlanMade = true;
        FColumnPlanSpills = SpillName1;
        FColumnPlanCodePage = RecordCodePage;
        FColumnPlanKeepsAscii.reset();
    }
    FFlag = srNone;
    FCodecContext.UnitPriceMultiple = FUnitPriceMultiple;
    FCodecContext.Flag = &FFlag;
    // For the codecs reached through the field's functions, which read the context of the thread.
    TPLUCodecScope scope(FCodecContext);
    const auto codePage = static_cast<uint32_t>(RecordCodePage);
    const size_t line = static_cast<size_t>(Index) + 1;
    if (memory && !FFusedColumns.empty() && Index >= 0 && line < FImportLinesInfo.size()) {
        // Asked only for rows in UTF-8, which need it: the answer may open the code page's converter
        // in a cache of this thread, whose clean-up at the thread's end holds the library in memory
        // until then (a host unloading it with tasks running must see it go).
        if (!FColumnPlanKeepsAscii) FColumnPlanKeepsAscii = CodePageKeepsAscii(RecordCodePage);
        if (EncodePLURowFused(TSDKUtils::LineBytes(*memory, FImportLinesInfo[line]), FFusedColumns, Record,
                              FCodecContext, codePage, *FColumnPlanKeepsAscii, FRowScratch)) {
            return srContinue;
        }
        // A value the one pass does not take: the row is encoded again from the start below.
        std::memset(Record, 0, kPLURecordSize);
        FFlag = srNone;
    }
    FRowLine = nullptr;
    const size_t count = memory ? SplitUtf8Row(*memory, Index) : ReadRowValues(Stream, FileCodePage, Index);
    if (count != FImportFieldIndexs.size()) return srExit;
    if (!FRowLine) {
        for (const TPLUColumnStep& step : FColumnPlan) {
            step.Field->ImportFun(FRowValues[step.Column], Record + step.Offset, step.Size, codePage);
            if (FFlag == srNext) return srNext;
            if (step.SpillName) {
                ImportValue(step.Column, *step.Field, Record + kPLUNameExpandOffset8, kPLUNameExpandSize, codePage,
                            false);
            }
        }
        return srContinue;
    }
    if (!FColumnPlanKeepsAscii) FColumnPlanKeepsAscii = CodePageKeepsAscii(RecordCodePage);
    const bool keepsAscii = *FColumnPlanKeepsAscii;
    for (const TPLUColumnStep& step : FColumnPlan) {
        uint8_t* data = Record + step.Offset;
        const bool shortcut = ImportStep(step, data, codePage, keepsAscii);
        if (!shortcut) step.Field->ImportFun(DecodedValue(step.Column), data, step.Size, codePage);
        // Of the shortcuts, only the PLU number's and those of other codecs reject a row.
        const bool mayReject =
            !shortcut || step.Codec == TPLUStepCodec::PLUNumber || step.Codec == TPLUStepCodec::Other;
        if (mayReject && FFlag == srNext) return srNext;
        if (step.SpillName) {
            ImportValue(step.Column, *step.Field, Record + kPLUNameExpandOffset8, kPLUNameExpandSize, codePage,
                        keepsAscii);
        }
    }
    return srContinue;
}

TSDKSttpSendResult TSDKSttpPLUItem::EncodeRow(int32_t Index, TMyBytes& Data, TStream* Stream, int32_t FileCodePage,
                                              int32_t RecordCodePage, bool SpillName1)
{
    // The record is encoded in place inside the packet, in Data's memory; its CRC follows it.
    uint8_t* record = StartPackage(Data, kCmdPLUDown, static_cast<uint16_t>(Index), kPLURecordSize);
    const size_t row = static_cast<size_t>(Index);
    if (FSharedRecords && Index >= 0 && FSharedRecords->Fetch(row, record)) return srContinue;
    const TSDKSttpSendResult result = EncodeRecord(Index, record, Stream, FileCodePage, RecordCodePage, SpillName1);
    if (result != srContinue) {
        Data.clear();
        return result;
    }
    TSttpProtocol::SealPackage(Data);
    if (FSharedRecords && Index >= 0) FSharedRecords->Store(row, record);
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
