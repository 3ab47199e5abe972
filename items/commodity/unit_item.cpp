/*
 * Sends or reads the whole unit block as one packet. A download reads the import rows, builds the
 * block in the device code page and sends it at Index 0. An upload writes the header, asks once,
 * and turns the 512-byte answer into export lines through UnitBlockExportLines. FFields serves
 * only the export header.
 */
#include "items/commodity/unit_item.h"

#include "items/commodity/table_steps.h"
#include "items/commodity/unit_block.h"
#include "protocol/sttp_frame.h"

namespace scalink {
namespace {

constexpr uint16_t kCmdUnitDown = 0xD52D;
constexpr uint16_t kCmdUnitUp = 0x652A;

}  // namespace

TSDKSttpUnitItem::TSDKSttpUnitItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpUnitItem::InitFields();
    const TSDKProcType action = ExecParams().ProcType;
    if (action == ptDown) {
        // The rows are kept in GetStreamData and the block in UnitData, which Down_GetSendData
        // sends.
        GetStreamData = ReadImportRows(*this);
        UnitData = BuildUnitBlock(GetStreamData, DeviceCodePage());
        // A file without any line gives nothing to send rather than a block that clears every name.
        FTotal = GetStreamData.empty() ? 0 : 1;
    } else if (action == ptUp) {
        AppendExportLine(u"ID\t" + GetExportHeaderLine(FFields, static_cast<int32_t>(FFields.size())));
        FTotal = 1;
    }
}

void TSDKSttpUnitItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    // Only the export header comes from this table; the block has fixed rules.
    FFields = {
        SetFieldInfo(u"ID", nullptr, nullptr, 0, 0),
        SetFieldInfo(u"DefaultName", &TMySysData::SetASC, &TMySysData::GetASC, 0, 16),
        SetFieldInfo(u"CustomName", &TMySysData::SetASC, &TMySysData::GetASC, 16, 32),
    };
}

TSDKSttpSendResult TSDKSttpUnitItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // FTotal is 0 or 1, so at most one packet goes out.
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FTotal), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    Data = Package(kCmdUnitDown, static_cast<uint16_t>(Index), UnitData);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpUnitItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // A success reports Index + 1 done; a short answer is reported at Index + 1 and another
    // command at Index.
    return AcceptSuccessAnswer(*this, Index, Data, static_cast<uint32_t>(Index) + 1,
                               static_cast<uint32_t>(Index) + 1, static_cast<uint32_t>(Index));
}

TSDKSttpSendResult TSDKSttpUnitItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    Data = Package(kCmdUnitUp, static_cast<uint16_t>(Index));
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpUnitItem::Up_SetRecvData(int32_t Index, const TMyBytes& Received)
{
    const TMyBytes* answer = nullptr;
    if (const TSDKSttpRecvCheck verdict = CheckUploadAnswer(*this, Index, Received, kCmdUnitUp, answer);
        verdict != rcContinue)
        return verdict;
    const TMyBytes& Data = *answer;
    const auto total = static_cast<uint32_t>(FTotal);
    // The currency-unit slot lies at the end of the block: a shorter answer has no whole block.
    if (AnswerDataLength(Data) < kUnitBlockSize) {
        DoProgress(SDK_ERR_SHORT_DATA, static_cast<uint32_t>(FDataIndex), total);
        return rcStop;
    }
    const TMyBytes block = TSttpProtocol::GetData(Data);
    // Appends nine slot lines, plus the currency line when its flag is 0 or 1.
    for (const std::u16string& line : UnitBlockExportLines(block.data(), DeviceCodePage())) AppendExportLine(line);
    // One block is the whole table, so progress and completion are reported together and the task
    // stops.
    FDataIndex = 1;
    DoProgress(SDK_PROGRESS, 1, total);
    DoProgress(SDK_OK, 1, total);
    return rcStop;
}

}  // namespace scalink
