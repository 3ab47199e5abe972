/*
 * Describes the scale's 256-byte system-options record as a table of fields and moves it in one
 * step each way. On download, the constructor turns only the first data row of the import file
 * into one record through those fields. Down_GetSendData sends that record at index 0 and ends the
 * task at index 1. Down_SetRecvData accepts only a success answer that carries index 0. On upload,
 * the generic step requests the record, and ConfirmAnswer, given the record's size, hands the
 * payload on to become one export line under the header the constructor wrote; Key and OKFlag
 * columns use their own codecs, registered by name at the end.
 */
#include "items/device/device_param_item.h"

#include "items/field_codec_names.h"
#include "items/item_columns.h"
#include "items/sdk_utils.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"

namespace scalink {
namespace {

// Each lock key takes two bytes, which hold the four digits that SetKey and GetKey keep.
constexpr int32_t kKeySize = 2;

// Size defaults to one byte, which covers most flags; the reserved runs pass their length.
TSDKRAMFieldInfo Bin(const char16_t* Name, int32_t Offset, int32_t Size = 1)
{
    return SetFieldInfo(Name, &TMySysData::SetBIN, &TMySysData::GetBIN, Offset, Size);
}

// Written as BCD, read back as a plain number: "10" goes down as 0x10 and comes back as "16".
TSDKRAMFieldInfo BcdBin(const char16_t* Name, int32_t Offset, int32_t Size = 1)
{
    return SetFieldInfo(Name, &TMySysData::SetBCD, &TMySysData::GetBIN, Offset, Size);
}

// Always two bytes wide, so callers give only the offset.
TSDKRAMFieldInfo Key(const char16_t* Name, int32_t Offset)
{
    return SetFieldInfo(Name, &TSDKSttpDeviceParamItem::SetKey, &TSDKSttpDeviceParamItem::GetKey, Offset,
                        kKeySize);
}

// Written and read as BCD, so unlike BcdBin the text comes back as it went down; the size is
// always given.
TSDKRAMFieldInfo Bcd(const char16_t* Name, int32_t Offset, int32_t Size)
{
    return SetFieldInfo(Name, &TMySysData::SetBCD, &TMySysData::GetBCD, Offset, Size);
}

// Needs at least four characters; both callers first put "0000" in front, so "12" becomes "000012"
// and yields "0012", and "123456" becomes "0000123456" and yields "3456".
std::u16string LastFour(const std::u16string& text) { return text.substr(text.size() - 4); }

}  // namespace

TSDKRAMFieldDynArray TSDKSttpDeviceParamItem::SystemOptionFields()
{
    // The entries are not in offset order: the last five fill offsets 82 to 87 and 226, which the
    // run in the middle skips. Taken together, the entries cover each byte from 0 to 255 exactly
    // once, with Reserve entries holding the unnamed runs. The export line follows this order, not
    // the offsets.
    return {
        SetFieldInfo(u"Sys_OKFlag", &SetOKFlag, &TMySysData::GetBCD, 0, 4),
        Bin(u"Sys_Paper", 4),
        Bin(u"Sys_Label", 5),
        Bin(u"Sys_Align", 6),
        Bin(u"Sys_Position", 7),
        Bin(u"Sys_Amount_Position", 8),
        Bin(u"Sys_Datefmt", 9),
        Bin(u"Sys_Year_Format", 10),
        Bin(u"Sys_Handle_Tare", 11),
        Bin(u"Sys_Pre_Tare", 12),
        Bin(u"Sys_Continue_Tare", 13),
        Bin(u"Sys_ZeroWeightPrn", 14),
        Bin(u"SYS_CHANGEPRICELIMIT", 15),
        Bin(u"Sys_BarcodePrice", 16),
        Bin(u"Sys_ZeroWeightSell", 17),
        Bin(u"Sys_ZeroUnitPricePrn", 18),
        Bin(u"Sys_PrintTestPage", 19),
        Bin(u"Sys_PCSBarWeightItem", 20),
        Bin(u"Sys_ClerkMode", 21),
        Bin(u"Sys_TALMOR24CODEFUN", 22),
        Bin(u"SYS_VALIDDATEMINUSONE", 23),
        Bin(u"Reserve", 24, 3),
        Bin(u"SYS_PCSBARWEIGHTDOT", 27),
        Bin(u"SYS_AUTOPLUINTERVAL", 28),
        Bin(u"SYS_LABEL_PCS", 29),
        Bin(u"Reserve", 30, 34),
        Bin(u"Sys_Program_Lock", 64),
        Key(u"Sys_Program_Key", 65),
        Bin(u"Sys_Discount_Lock", 67),
        Key(u"Sys_Discount_Key", 68),
        Bin(u"Sys_EditPLU_Lock", 70),
        Key(u"Sys_EditPLU_Key", 71),
        Bin(u"Sys_EditPrice_Lock", 73),
        Key(u"Sys_EditPrice_Key", 74),
        Bin(u"Sys_Tare_Lock", 76),
        Key(u"Sys_Tare_Key", 77),
        Bin(u"Sys_Scale_Lock", 79),
        Key(u"Sys_Scale_Key", 80),
        BcdBin(u"Reserve", 88, 9),
        Bin(u"SYS_PERMILLE_SYMBOL", 97),
        Bin(u"SYS_PRICEDECIMAL_SYMBOL", 98),
        Bin(u"SYS_WEIGHTDECIMAL_SYMBOL", 99),
        BcdBin(u"Reserve", 100, 30),
        Bin(u"SYS_ROUND", 130),
        Bin(u"SYS_RECORDWARNING", 131),
        BcdBin(u"Reserve", 132, 2),
        Bin(u"SYS_AUTO_PAPER_ALIGNMENT_AFTER_RELOAD", 134),
        Bin(u"SYS_PRINTED_SHELF_LIFE_DAYS", 135),
        Bin(u"SYS_PRINTDENSITY", 136),
        Bin(u"SYS_PRINTSPEED", 137),
        BcdBin(u"Reserve", 138, 9),
        Bin(u"SYS_AUTOPRINTTIMEOUT", 147),
        BcdBin(u"Reserve", 148, 76),
        BcdBin(u"Sys_EtherNetMode", 224),
        BcdBin(u"SYS_EXSCALEENABLE", 225),
        BcdBin(u"SYS_SERVERENABLE", 227),
        Bin(u"SYS_ScaleTransPLU", 228),
        Bin(u"SYS_ScaleTransNote", 229),
        BcdBin(u"Reserve", 230, 20),
        BcdBin(u"Sys_LCD_SleepMode", 250),
        BcdBin(u"Sys_LCD_SleepTime", 251),
        BcdBin(u"Sys_Auto_Refish_LCD", 252),
        BcdBin(u"Sys_LCDDensity", 253),
        // The scale's own checksum: passed through as given, never computed here.
        BcdBin(u"Sys_ParamCheckSum", 254, 2),
        Bin(u"SYS_YHFIXWEIGHT_LOCK", 82),
        Bcd(u"SYS_YHFIXWEIGHT_KEY", 83, 2),
        Bin(u"SYS_YHFIXAMOUNT_LOCK", 85),
        Bcd(u"SYS_YHFIXAMOUNT_KEY", 86, 2),
        Bin(u"Sys_ExScale", 226),
    };
}

// The column's text and code page are ignored, so any import value yields the same four bytes.
void TSDKSttpDeviceParamItem::SetOKFlag(const std::u16string&, uint8_t* lpData, int32_t nSize, uint32_t)
{
    TMySysData::SetBCDValue(TimeOutParams().SysOKFlag, lpData, nSize);
}

void TSDKSttpDeviceParamItem::SetKey(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                     uint32_t CodePage)
{
    // For example, the text "7" is sent as "0007" and "12345" as "2345"; the text is not checked
    // to be all digits.
    TMySysData::SetBCD(LastFour(u"0000" + sValue), lpData, nSize, CodePage);
}

std::u16string TSDKSttpDeviceParamItem::GetKey(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    // The prefix pads a short BCD text: if GetBCD returns "12", the result is "0012".
    return LastFour(u"0000" + TMySysData::GetBCD(lpData, nSize, CodePage));
}

TSDKSttpDeviceParamItem::TSDKSttpDeviceParamItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    // The field table is set up before the import or export steps below, which work from FFields.
    TSDKSttpDeviceParamItem::InitFields();
    const TSDKProcType action = ExecParams().ProcType;
    if (action == ptDown) {
        // Fills FImportLinesInfo; it stays empty when the file has no header, and nothing is then
        // queued, so Down_GetSendData reports SDK_ERR_IMPORT_EMPTY.
        IndexImportLines();
        if (!FImportLinesInfo.empty()) {
            // Only the first data row counts. A header without one downloads the record of an empty
            // row: zeros, and the validity constant when the header names it.
            const TSKDExecParams& params = ExecParams();
            // Reads data row 0 of the import file, in the file's own code page.
            TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, 0);
            // A row shorter than the header is padded with empty texts, so every indexed field has
            // a value to encode.
            if (values.size() < FImportFieldIndexs.size()) values.resize(FImportFieldIndexs.size());
            // The record's bytes are encoded in the device's code page; FImportDatas holds at most
            // this one record.
            FImportDatas.push_back(ImportValuesToRecord(values, kSystemOptionsSize, DeviceCodePage()));
        }
    } else if (action == ptUp) {
        // The header goes out first, so the single line that Up_SetRecvData appends falls under
        // it.
        WriteExportHeader();
    }
    // One record each way: the download exits when Index reaches 1, and progress reads as 1 of 1.
    FTotal = 1;
}

void TSDKSttpDeviceParamItem::InitFields()
{
    // The base setup runs first, and its field list is then replaced by the system-option table.
    TSDKSttpCustomItem::InitFields();
    FFields = SystemOptionFields();
}

void TSDKSttpDeviceParamItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "One 256-byte record from the first data row; further rows are ignored, a file with only its "
                    "header line sends zeros. Columns written as BCD and exported as BIN come back as the plain "
                    "number of the packed byte (10 comes back as 16). The export line follows the table's order, "
                    "not the offsets.";
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

TSDKSttpSendResult TSDKSttpDeviceParamItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    // Cleared first, so the exit paths hand back no frame.
    Data.clear();
    const auto total = static_cast<uint32_t>(FTotal);
    // Index 1 comes only after index 0 was confirmed, so reaching it means success.
    if (Index >= 1) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), total);
        return srExit;
    }
    if (FImportDatas.empty()) {
        DoProgress(SDK_ERR_IMPORT_EMPTY, 0, total);
        return srExit;
    }
    FDataIndex = 0;
    // The frame's parameter carries the index, and Down_SetRecvData compares the answer's
    // parameter against it.
    Data = Package(kCmdSystemOptionsDown, static_cast<uint16_t>(Index), FImportDatas[0]);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpDeviceParamItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const uint32_t reportIndex = static_cast<uint32_t>(Index) + 1;
    const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(Data);
    // Three checks must all hold: the answer is at least 13 bytes long, it is a success, and it
    // carries the same index.
    if (Data.size() >= 13 && head.CMD == kCmdSuccess && head.Param == static_cast<uint16_t>(Index)) {
        DoProgress(SDK_PROGRESS, reportIndex, static_cast<uint32_t>(FTotal));
        return rcContinue;
    }
    // A confirmation of another index is no confirmation: judged like any other answer.
    DoCommonProgress(Data, reportIndex, static_cast<uint32_t>(FTotal));
    return rcStop;
}

TSDKSttpSendResult TSDKSttpDeviceParamItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    // The shared upload step sends the request under the system-options command.
    return UploadStep(Index, Data, kCmdSystemOptionsUp);
}

TSDKSttpRecvCheck TSDKSttpDeviceParamItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    // The payload is converted using the whole field table from offset 0, in table order, so the
    // line's columns match the header written in the constructor.
    return ConfirmAnswer(Index, Data, kCmdSystemOptionsUp, kSystemOptionsSize, [this](const TMyBytes& Payload) {
        AppendExportLine(RecordToExportLine(Payload, FFields, static_cast<int32_t>(FFields.size()), 0,
                                            DeviceCodePage()));
    });
}

namespace {

// Registers the Key codec under a readable name, with the description shown to users.
const TSDKCodecNameRegistrar kKeyName(&TSDKSttpDeviceParamItem::SetKey, &TSDKSttpDeviceParamItem::GetKey, "Key",
                                      "the last four digits of the text (leading zeros added) as 2 BCD bytes; "
                                      "exported as four digits");
// Registered with no getter: on upload, the OKFlag column is read through the plain BCD getter in
// the table.
const TSDKCodecNameRegistrar kOKFlagName(&TSDKSttpDeviceParamItem::SetOKFlag, nullptr, "OKFlag",
                                         "whatever the column holds, the validity constant ([System] SysOKFlag=, "
                                         "default 20161201) as 4 BCD bytes");

}  // namespace

}  // namespace scalink
