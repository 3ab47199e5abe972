/*
 * Moves operator records between a text file and the scale. A download builds every packet in the
 * constructor, sixteen 64-byte slots to a 1024-byte packet, and sends them in order. An upload
 * asks packet by packet and takes the operator count from the first answer's package number. Each
 * 64-byte record is written as a line, with the ID replaced by the arrival number. Passwords go
 * through the Password codec, which keeps four digits.
 */
#include "items/commodity/operator_item.h"

#include "items/commodity/table_steps.h"
#include "items/field_codec_names.h"
#include "protocol/sttp_frame.h"

namespace scalink {
namespace {

constexpr uint16_t kCmdOperatorDown = 0xD560;
constexpr uint16_t kCmdOperatorUp = 0x6560;
constexpr int32_t kOperatorSlotSize = 64;
constexpr int32_t kOperatorPackageLen = 1024;
constexpr int32_t kOperatorsWhenUnnumbered = 16;

// The text must have at least four characters. Both callers prepend "0000", so a short value is
// padded: "12" gives "0012", and "123456" gives "3456".
std::u16string LastFour(const std::u16string& text) { return text.substr(text.size() - 4); }

}  // namespace

TSDKSttpOperatorItem::TSDKSttpOperatorItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpOperatorItem::InitFields();
    const TSDKProcType action = ExecParams().ProcType;
    if (action == ptDown) {
        const TMyStringsDynArray rows = ReadImportRows(*this);
        // One row fewer than read is counted as data; an empty file counts 0.
        const int32_t dataRows = rows.empty() ? 0 : static_cast<int32_t>(rows.size()) - 1;
        FImportDatas = BuildSlotPayloads(rows, FFields, static_cast<uint32_t>(DeviceCodePage()),
                                         {u"ID", 1, dataRows, kOperatorPackageLen, kOperatorSlotSize, 0});
        // One packet per built payload.
        FTotal = static_cast<int32_t>(FImportDatas.size());
    } else if (action == ptUp) {
        FUpIndex = 0;
        WriteExportHeader();
        // The first answer replaces this total with the operator count.
        FTotal = 1;
    }
}

void TSDKSttpOperatorItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = {
        SetFieldInfo(u"ID", &TMySysData::SetBIN, &TMySysData::GetBIN, 0, 2),
        SetFieldInfo(u"Password", &SetPassword, &GetPassword, 2, 4),
        SetFieldInfo(u"Name", &TMySysData::SetASC, &TMySysData::GetASC, 6, 26),
        SetFieldInfo(u"AuthorID", &TMySysData::SetASC, &TMySysData::GetASC, 32, 10),
        SetFieldInfo(u"permission", &TMySysData::SetBIN, &TMySysData::GetBIN, 42, 1),
        SetFieldInfo(u"Reserve", nullptr, nullptr, 43, 31),
    };
}

void TSDKSttpOperatorItem::SetPassword(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                       uint32_t CodePage)
{
    TMySysData::SetBIN(LastFour(u"0000" + sValue), lpData, nSize, CodePage);
}

std::u16string TSDKSttpOperatorItem::GetPassword(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    return LastFour(u"0000" + TMySysData::GetBIN(lpData, nSize, CodePage));
}

TSDKSttpSendResult TSDKSttpOperatorItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Past the last packet the task ends successfully, reported with FDataIndex.
    if (Index < 0 || Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdOperatorDown, static_cast<uint16_t>(Index), FImportDatas[static_cast<size_t>(Index)]);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpOperatorItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    return AcceptSuccessAnswer(*this, Index, Data, index, index, index);
}

TSDKSttpSendResult TSDKSttpOperatorItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdOperatorUp, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpOperatorItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    // CheckUploadAnswer decides first; only on rcContinue does answer point at data to read.
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, kCmdOperatorUp, answer);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    // The first answer's package number tells how many operators the scale holds.
    if (Index == 0) FTotal = head.PackageNO != 0 ? head.PackageNO : kOperatorsWhenUnnumbered;
    const auto total = static_cast<uint32_t>(FTotal);
    // An answer without data stops the task with SDK_ERR_SHORT_DATA.
    if (AnswerDataLength(Data) <= 0) {
        DoProgress(SDK_ERR_SHORT_DATA, static_cast<uint32_t>(FDataIndex), total);
        return rcStop;
    }
    const int32_t codePage = DeviceCodePage();
    TSDKSttpRecvCheck verdict = rcContinue;
    // Each 64-byte record is numbered, exported and counted. Returning false stops the walk once
    // FDataIndex reaches the total, which also ends the task.
    ForEachAnswerRecord(Data, kOperatorSlotSize, [&](TMyBytes& record) {
        // The stored ID is ignored: operators are numbered in the order they arrive.
        TMySysData::SetBIN(IntText(int64_t{FUpIndex} + 1), record.data(), 2, 0);
        // FUpIndex keeps counting across answers, so the third operator received gets ID 3,
        // whatever packet held it.
        ++FUpIndex;
        AppendExportLine(RecordToExportLine(record, FFields, static_cast<int32_t>(FFields.size()), 0, codePage));
        ++FDataIndex;
        DoProgress(SDK_PROGRESS, static_cast<uint32_t>(FDataIndex), total);
        if (FDataIndex < FTotal) return true;
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
        verdict = rcStop;
        return false;
    });
    // rcContinue asks for the next packet; rcStop follows the last operator.
    return verdict;
}

namespace {

// Registers the password codecs under the name Password with their description.
const TSDKCodecNameRegistrar kPasswordName(&TSDKSttpOperatorItem::SetPassword, &TSDKSttpOperatorItem::GetPassword,
                                           "Password",
                                           "the last four digits of the text (padded with leading zeros) as BIN; "
                                           "exported as four digits");

}  // namespace

}  // namespace scalink
