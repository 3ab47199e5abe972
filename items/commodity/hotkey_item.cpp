/*
 * Hotkey table of 210 keys. Each key record is 4 or 8 bytes, depending on Support_LFCode_Count,
 * and the records are grouped into 256-byte payloads. For a download the constructor builds every
 * finished packet through GenerateDownDatas, and Down_GetSendData hands them out while FDataIndex
 * counts them. For an upload UploadStep sends the requests and Up_SetRecvData decodes the records
 * into "Index\tValue" lines until all 210 keys are read. The file-name constructor loads its own
 * file and builds the packets with no task. The button codec is registered under the name
 * "Button".
 */
#include "items/commodity/hotkey_item.h"

#include "items/commodity/table_steps.h"
#include "items/field_codec_names.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <filesystem>

namespace scalink {
namespace {

constexpr uint8_t kSpecialKeyMarker = 0xAA;
constexpr int32_t kHotkeyPackageLen = 256;
constexpr int64_t kMaxSpecialKey = 65535;  // what the 16-bit field of a special key holds
// The largest number that six BCD digits in three bytes can hold.
constexpr int64_t kMaxPLUNumber6 = 999999;

}  // namespace

TSDKSttpHotkeytItem::TSDKSttpHotkeytItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // InitFields sets FRecordSize; a value of 0 means the board has no layout, so nothing is built
    // and every transfer refuses.
    TSDKSttpHotkeytItem::InitFields();
    AParams = ExecParams();
    DeviceCodePage = TSDKSttpCustomItem::DeviceCodePage();
    // FTotal starts at the key count; for a download GenerateDownDatas replaces it with the number
    // of packets.
    FTotal = kHotkeyCount;
    if (FRecordSize == 0) return;
    if (AParams.ProcType == ptDown) {
        GenerateDownDatas(SttpProtocol);
    } else if (AParams.ProcType == ptUp) {
        AppendExportLine(u"Index\tValue");
    }
}

TSDKSttpHotkeytItem::TSDKSttpHotkeytItem(const std::u16string& AFileName) : TSDKSttpCustomItem(AFileName)
{
    TSDKSttpHotkeytItem::InitFields();
    // Stream mode has no device to ask, so the code page is fixed. The import file is read as code
    // page 1200 through the owned memory stream, which must be loaded before GenerateDownDatas
    // reads it.
    DeviceCodePage = 936;
    FileStream = std::make_unique<TMemoryStream>();
    FileStream->LoadFromFile(std::filesystem::path(AFileName));
    AParams.FileCodePage = 1200;
    AParams.ProcType = ptStream;
    AParams.InFileName = AFileName;
    AParams.FileStream = FileStream.get();
    FTotal = kHotkeyCount;
    GenerateDownDatas(nullptr);
}

TSDKSttpHotkeytItem::~TSDKSttpHotkeytItem() = default;

void TSDKSttpHotkeytItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    const int32_t lfCodeCount = Support_LFCode_Count();
    // Record size and fields come from the same count, so they always match: 6 gives 4 bytes, 8
    // gives 8 bytes, and any other count gives 0.
    FRecordSize = KeyRecordSize(lfCodeCount);
    FFields = KeyFields(lfCodeCount);
}

TSDKRAMFieldDynArray TSDKSttpHotkeytItem::KeyFields(int32_t LFCodeCount)
{
    switch (LFCodeCount) {
    case 6:
        // On the 6-digit layout Value covers the whole 4-byte record, and %Nil% is its last byte,
        // the one that carries the marker.
        return {SetFieldInfo(u"Value", &SetButtonValue, &GetButtonValue, 0, 4),
                SetFieldInfo(u"%Nil%", &TMySysData::SetBIN, &TMySysData::GetBIN, 3, 1)};
    case 8:
        return {SetFieldInfo(u"Value", &SetButtonValue, &GetButtonValue, 0, 8),
                SetFieldInfo(u"%Nil%", &TMySysData::SetBIN, &TMySysData::GetBIN, 4, 4)};
    default: return TSDKRAMFieldDynArray(2);
    }
}

void TSDKSttpHotkeytItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "One line per key; the scale has 210 keys, numbered from 0. Keys the file does not name are "
                    "sent empty.";
    Columns.Columns.push_back({"ButtonIndex", -1, 0, "number", "", "the key the row sets (import files)"});
    Columns.Columns.push_back({"Index", -1, 0, "", "number", "the key of the line (export files)"});
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

int32_t TSDKSttpHotkeytItem::KeyRecordSize(int32_t LFCodeCount)
{
    return LFCodeCount == 6 ? 4 : LFCodeCount == 8 ? 8 : 0;
}

TMyBytesDynArray TSDKSttpHotkeytItem::KeyPayloads(const TMyStringsDynArray& Rows, const TSDKRAMFieldDynArray& Fields,
                                                  int32_t RecordSize, uint32_t CodePage)
{
    // Keys are placed by ButtonIndex from 0. With 8-byte records a 256-byte payload holds 32 keys;
    // with 4-byte records it holds 64.
    return BuildSlotPayloads(Rows, Fields, CodePage,
                             {u"ButtonIndex", 0, kHotkeyCount, kHotkeyPackageLen, RecordSize, kHotkeyCount});
}

void TSDKSttpHotkeytItem::GenerateDownDatas(TSDKTaskContext* /*SttpProtocol*/)
{
    // Rows are read in the file's code page; KeyPayloads then encodes them in the scale's.
    const TMyStringsDynArray rows = TSDKUtils::GetImportStringsDynArray(AParams.FileStream, AParams.FileCodePage);
    const TMyBytesDynArray payloads = KeyPayloads(rows, FFields, FRecordSize, static_cast<uint32_t>(DeviceCodePage));
    FImportDatas.clear();
    for (size_t p = 0; p < payloads.size(); ++p) {
        // Built before the transfer loop sets FDeviceNo: every packet carries device number 0.
        FImportDatas.push_back(TSttpProtocol::Package(kSttpSign, 0, kCmdHotkeyDown, static_cast<uint16_t>(p), 0,
                                                      payloads[p]));
    }
    // FTotal counts packets, not keys, once the packets are built.
    FTotal = static_cast<int32_t>(FImportDatas.size());
}

void TSDKSttpHotkeytItem::SetButtonValue(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                         uint32_t CodePage)
{
    // Any other size leaves the record as it was.
    if (nSize != 4 && nSize != 8) return;
    int64_t value = 0;
    const bool isNumber = TryParseInt64(sValue, value);
    if (isNumber && value < 0) {
        // A special key code; one that does not fit its 16 bits leaves the key empty.
        if (-value > kMaxSpecialKey) return;
        // For example, -300 is stored as bytes 01 2C 00, with AA in the last byte.
        lpData[0] = static_cast<uint8_t>(-value >> 8);
        lpData[1] = static_cast<uint8_t>(-value);
        lpData[2] = 0;
        lpData[nSize - 1] = kSpecialKeyMarker;
        return;
    }
    if (nSize == 4) {
        // A value that is not a number, or is above 999999, is stored as PLU 0.
        if (!isNumber || value > kMaxPLUNumber6) value = 0;
        TMySysData::SetBCD(IntText(value), lpData, 3, CodePage);
    } else {
        // The 8-byte layout stores the text as a binary number in the first four bytes; the marker
        // byte is not written.
        TMySysData::SetBIN(sValue, lpData, 4, CodePage);
    }
}

std::u16string TSDKSttpHotkeytItem::GetButtonValue(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    if (nSize != 4 && nSize != 8) return {};
    // AA in the last byte marks a special key. For example, bytes 01 2C give back -300.
    if (lpData[nSize - 1] == kSpecialKeyMarker) return IntText(-(256 * lpData[0] + lpData[1]));
    return nSize == 4 ? TMySysData::GetBCD(lpData, 3, CodePage) : TMySysData::GetBIN(lpData, 4, CodePage);
}

bool TSDKSttpHotkeytItem::RefuseWithoutLayout()
{
    if (FRecordSize != 0) return false;
    // Reports the missing layout as an error with 0 done, so the transfer ends before any packet
    // is sent.
    DoProgress(SDK_ERR_NO_RECORD_LAYOUT, 0, static_cast<uint32_t>(FTotal));
    return true;
}

TSDKSttpSendResult TSDKSttpHotkeytItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    // The transfer ends once every packet has been handed out or Index falls outside the built
    // packets.
    if (FDataIndex >= FTotal || Index < 0 || static_cast<size_t>(Index) >= FImportDatas.size()) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    ++FDataIndex;
    Data = FImportDatas[static_cast<size_t>(Index)];
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpHotkeytItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto done = static_cast<uint32_t>(FDataIndex);
    return AcceptSuccessAnswer(*this, Index, Data, done, static_cast<uint32_t>(Index) + 1, done);
}

TSDKSttpSendResult TSDKSttpHotkeytItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    return UploadStep(Index, Data, kCmdHotkeyUp);
}

TSDKSttpRecvCheck TSDKSttpHotkeytItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    // CheckUploadAnswer sets answer only when it returns rcContinue; any other verdict is passed
    // on unchanged.
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, kCmdHotkeyUp, answer, kHotkeyPackageLen);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const auto total = static_cast<uint32_t>(FTotal);
    TSDKSttpRecvCheck verdict = rcContinue;
    // On upload FDataIndex counts keys across all answers and numbers each export line.
    ForEachAnswerRecord(Data, FRecordSize, [&](TMyBytes& record) {
        AppendExportLine(IntText(FDataIndex) + u'\t' +
                         GetButtonValue(record.data(), FRecordSize, static_cast<uint32_t>(DeviceCodePage)));
        ++FDataIndex;
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FDataIndex), total);
        // At key 210 the loop stops and the upload ends, so records after it in the last payload
        // are never read.
        if (FDataIndex < kHotkeyCount) return true;
        DoProgress(SDK_OK, kHotkeyCount, kHotkeyCount);
        verdict = rcStop;
        return false;
    });
    return verdict;
}

TSDKSttpSendResult TSDKSttpHotkeytItem::Stream_GetSendData(int32_t Index, TMyBytes& Data)
{
    // A task started with ptStream builds no packets: only packets that exist are handed out.
    if (FDataIndex >= FTotal || Index < 0 || static_cast<size_t>(Index) >= FImportDatas.size()) return srExit;
    // FDataIndex counts the packets handed out, which caps the calls at FTotal.
    ++FDataIndex;
    Data = FImportDatas[static_cast<size_t>(Index)];
    return srContinue;
}

// Stream mode has no scale answers to check, so every one is accepted.
TSDKSttpRecvCheck TSDKSttpHotkeytItem::Stream_SetRecvData(int32_t, const TMyBytes&) { return rcContinue; }

namespace {

// Registers the button codec under the name "Button", with this text describing its values.
const TSDKCodecNameRegistrar kButtonValueName(&TSDKSttpHotkeytItem::SetButtonValue,
                                              &TSDKSttpHotkeytItem::GetButtonValue, "Button",
                                              "a PLU number (BCD on 6-digit scales, BIN on 8-digit ones), or a "
                                              "negative number for a special key (16 bits and the marker AA in "
                                              "the last byte)");

}  // namespace

}  // namespace scalink
