/*
 * Moves note texts (data types 5 to 8 and 26) between text files and the scale, one record per
 * packet. The constructor takes the data type's command for the action from a table and sets the
 * row total. The record layout follows the scale's note-number digit count; without a layout, the
 * download and upload steps end the task with SDK_ERR_NO_RECORD_LAYOUT. SetNoteValue and
 * GetNoteValue convert the Value field through the note markup functions. Down_GetSendData
 * installs a codec context so that a rejected note number skips its row.
 */
#include "items/commodity/notes_item.h"

#include "items/code_page.h"
#include "items/commodity/note_markup.h"
#include "items/commodity/plu_codecs.h"
#include "items/commodity/row_table_item.h"
#include "items/field_codec_names.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <cstring>

namespace scalink {
namespace {

// One row per data type: its download, upload and delete commands, and the slot of the
// record-count answer that holds its count.
struct NoteCommands {
    int32_t DataType;
    uint16_t Down;
    uint16_t Up;
    uint16_t Del;
    int CountSlot;  // -1: the count answer holds none
};

constexpr NoteCommands kNoteCommands[] = {
    {5, 0xD531, 0x6531, 0xD541, 1}, {6, 0xD532, 0x6532, 0xD542, 2}, {7, 0xD533, 0x6533, 0xD543, 3},
    {8, 0xD534, 0x6534, 0xD544, 4}, {26, 0xD535, 0x6535, 0xD545, -1},
};

const NoteCommands& CommandsOf(int32_t dataType)
{
    for (const NoteCommands& c : kNoteCommands) {
        if (c.DataType == dataType) return c;
    }
    throw std::logic_error("the notes item serves data types 5 to 8 and 26 only");
}

constexpr int32_t kNoteHeadSize = 3;  // line count, byte length

}  // namespace

TSDKSttpNotesItem::TSDKSttpNotesItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // The qualified call runs this class's InitFields during construction, so FFields and
    // FHasLayout are set before the branches below read them.
    TSDKSttpNotesItem::InitFields();
    const TSKDExecParams& params = ExecParams();
    const NoteCommands& commands = CommandsOf(params.DataType);
    switch (params.ProcType) {
    case ptDown:
        FCMD = commands.Down;
        if (FHasLayout) IndexImportLines();
        // A larger import file is cut to kMaxRowsPerTask rows.
        FTotal = std::min(FTotal, kMaxRowsPerTask);
        break;
    case ptUp:
        FCMD = commands.Up;
        if (!FHasLayout) break;
        // Data type 26 has no count slot, so it keeps the total it already had.
        if (commands.CountSlot >= 0) FTotal = UPDataCountAt(GetUPDataCount(), commands.CountSlot);
        WriteExportHeader();
        break;
    case ptDel:
        FCMD = commands.Del;
        // A delete is one packet with one answer.
        FTotal = 1;
        break;
    default: break;
    }
}

void TSDKSttpNotesItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = NoteFields(Support_LFCode_Count());
    // Without a layout, FFields still gets two default entries and FHasLayout records that no
    // layout exists; the transfer steps check FHasLayout first.
    FHasLayout = !FFields.empty();
    if (!FHasLayout) FFields.assign(2, TSDKRAMFieldInfo{});
}

// With 6 digits, the BCD note number takes bytes 0 to 2 and Value starts at byte 3. With 8 digits,
// a binary number takes bytes 0 to 3 and Value starts at byte 4. Value is 1014 bytes in both, so
// the records end at bytes 1017 and 1018.
TSDKRAMFieldDynArray TSDKSttpNotesItem::NoteFields(int32_t LFCodeCount)
{
    switch (LFCodeCount) {
    case 6:
        return {SetFieldInfo(u"LFCode", &TPLUCodecs::ImportPLUNumber, &TMySysData::GetBCD, 0, 3),
                SetFieldInfo(u"Value", &SetNoteValue, &GetNoteValue, 3, kNoteHeadSize + kNoteTextSize)};
    case 8:
        return {SetFieldInfo(u"LFCode", &TMySysData::SetBIN, &TMySysData::GetBIN, 0, 4),
                SetFieldInfo(u"Value", &SetNoteValue, &GetNoteValue, 4, kNoteHeadSize + kNoteTextSize)};
    default: return {};
    }
}

// Example: "A{$0D}B" in a one-byte code page becomes A, CR, B, stored as line count 2, length 00
// 03, then the three bytes. A buffer shorter than the three-byte head is left unwritten.
void TSDKSttpNotesItem::SetNoteValue(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                     uint32_t CodePage)
{
    if (nSize < kNoteHeadSize) return;
    const std::u16string text = NoteMarkupToScaleText(sValue);
    const TMyBytes bytes = EncodeText(text, static_cast<int32_t>(CodePage));
    // The length counts every converted byte, also those that do not fit the record. Counts too large
    // for their bytes stay at the largest value rather than wrap round to a small, plausible one.
    const size_t length = std::min<size_t>(bytes.size(), 0xFFFF);
    lpData[0] = static_cast<uint8_t>(std::min(NoteLineCount(text), 0xFF));
    lpData[1] = static_cast<uint8_t>(length >> 8);
    lpData[2] = static_cast<uint8_t>(length);
    const size_t room = nSize > kNoteHeadSize ? static_cast<size_t>(nSize - kNoteHeadSize) : 0;
    if (!bytes.empty() && room > 0) std::memcpy(lpData + kNoteHeadSize, bytes.data(), std::min(bytes.size(), room));
}

std::u16string TSDKSttpNotesItem::GetNoteValue(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    // Decodes the whole text area after the head; the stored line count and length are not read.
    if (nSize <= kNoteHeadSize) return {};
    const std::u16string text =
        DecodeText(lpData + kNoteHeadSize, static_cast<size_t>(nSize - kNoteHeadSize), static_cast<int32_t>(CodePage));
    return ScaleTextToNoteMarkup(text);
}

bool TSDKSttpNotesItem::RefuseWithoutLayout()
{
    if (FHasLayout) return false;
    // Reports the error against the row total and tells the caller to exit.
    DoProgress(SDK_ERR_NO_RECORD_LAYOUT, 0, static_cast<uint32_t>(FTotal));
    return true;
}

TSDKSttpSendResult TSDKSttpNotesItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    const auto total = static_cast<uint32_t>(FTotal);
    // Past the last row the task ends successfully, counted with Index.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    const TSKDExecParams& params = ExecParams();
    const TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, Index);
    if (values.size() != FImportFieldIndexs.size()) {
        // The failing row is reported one-based.
        DoProgress(SDK_ERR_FIELD_COUNT, static_cast<uint32_t>(Index) + 1, total);
        return srExit;
    }
    // The 6-digit note number rejects 0, non-numbers and numbers above 999999 through the flag.
    FFlag = srNone;
    TPLUCodecContext context;
    context.Flag = &FFlag;
    const TPLUCodecScope scope(context);
    // Encoding runs inside the scope, so ImportPLUNumber sees this context and writes to FFlag.
    const TMyBytes record = ImportValuesToRecord(values, kNoteRecordSize, DeviceCodePage());
    // A rejected note number skips the row without sending a packet.
    if (FFlag == srNext) return srNext;
    Data = Package(FCMD, static_cast<uint16_t>(Index), record);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpNotesItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

TSDKSttpSendResult TSDKSttpNotesItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (RefuseWithoutLayout()) return srExit;
    return UploadStep(Index, Data, FCMD);
}

TSDKSttpRecvCheck TSDKSttpNotesItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // The 8-digit record ends one byte after the 1017 bytes an answer must have; a missing last
    // byte reads as zero.
    return ConfirmAnswer(Index, Data, FCMD, kNoteAnswerSize, [this](const TMyBytes& Payload) {
        AppendExportLine(
            RecordToExportLine(Payload, FFields, static_cast<int32_t>(FFields.size()), 0, DeviceCodePage()));
    });
}

TSDKSttpSendResult TSDKSttpNotesItem::Del_GetSendData(int32_t Index, TMyBytes& Data)
{
    // A delete carries no payload; the packet's Param is Index.
    Data = Package(FCMD, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpNotesItem::Del_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // No retry: an answer for another Param is an error like any other.
    const auto index = static_cast<uint32_t>(Index) + 1;
    const auto total = static_cast<uint32_t>(FTotal);
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    // The answer must be longer than 12 bytes, carry the success command and echo this request's
    // Index as Param.
    if (Data.size() > 12 && head.CMD == kCmdSuccess && head.Param == static_cast<uint16_t>(Index)) {
        DoProgress(SDK_PROGRESS, index, total);
        DoProgress(SDK_OK, index, total);
    } else {
        DoCommonProgress(Data, index, total);
    }
    // Either way, the delete ends after this one answer.
    return rcStop;
}

namespace {

// Registers the Value codec pair under the name Note with its description.
const TSDKCodecNameRegistrar kNoteValueName(&TSDKSttpNotesItem::SetNoteValue, &TSDKSttpNotesItem::GetNoteValue,
                                            "Note",
                                            "line count (1 byte), byte length (2 bytes, big-endian), then the "
                                            "text in the scale's code page; the file writes the scale's control "
                                            "codes as markup");

}  // namespace

}  // namespace scalink
