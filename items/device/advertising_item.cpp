/*
 * Packs the advertisement text into the single packet this item sends and reads it back.
 * InitFields makes SetAdvertText and GetAdvertText the codec of the only field, ADContent.
 * Down_GetSendData turns import row 0 into AA 55 followed by that field, and Down_SetRecvData
 * checks the answer for success. FTotal is 1, so any index of 1 or more ends the task. Escapes go
 * one way only: SetAdvertText turns them into control bytes, and GetAdvertText returns those bytes
 * as they are.
 */
#include "items/device/advertising_item.h"

#include "items/code_page.h"
#include "items/field_codec_names.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"

#include <algorithm>
#include <cstring>

namespace scalink {
namespace {

constexpr int32_t kContentSize = kAdvertPayloadSize - 2;
constexpr int32_t kTextOffset = 3;  // after the line count and the length

void ReplaceAll(std::u16string& Text, std::u16string_view From, char16_t To)
{
    // The search resumes just after each single replacement unit, so replaced text is not scanned
    // again.
    for (size_t at = Text.find(From); at != std::u16string::npos; at = Text.find(From, at + 1))
        Text.replace(at, From.size(), 1, To);
}

}  // namespace

TSDKSttpAdvertisingItem::TSDKSttpAdvertisingItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
{
    TSDKSttpAdvertisingItem::InitFields();
    // Only in download mode are the import file's lines indexed; Down_GetSendData refuses an empty
    // index.
    if (ExecParams().ProcType == ptDown) IndexImportLines();
    FTotal = 1;
}

void TSDKSttpAdvertisingItem::InitFields()
{
    TSDKSttpCustomItem::InitFields();
    FFields = {SetFieldInfo(u"ADContent", &SetAdvertText, &GetAdvertText, 0, kContentSize)};
}

void TSDKSttpAdvertisingItem::SetAdvertText(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                            uint32_t CodePage)
{
    // With no room past the three leading bytes the field is left untouched.
    if (lpData == nullptr || nSize <= kTextOffset) return;
    std::u16string text = sValue;
    ReplaceAll(text, u"{$0D}", u'\r');
    ReplaceAll(text, u"{$0A}", u'\n');
    ReplaceAll(text, u"{$09}", u'\t');
    TMyBytes bytes = EncodeText(text, static_cast<int32_t>(CodePage));
    // The cut leaves at most nSize - 3 bytes, 251 in the 254-byte field, and comes before counting
    // so that count and length match what is sent.
    bytes.resize(std::min(bytes.size(), static_cast<size_t>(nSize - kTextOffset)));
    // The count and the length describe the bytes the scale gets, in the code page it gets them in.
    const auto breaks = std::count(bytes.begin(), bytes.end(), uint8_t{'\r'});
    // 'AB{$0D}CD' becomes 5 bytes in a one-byte code page with one CR, so 2 lines and length 00
    // 05; empty text gives 0 lines.
    const size_t lines = bytes.empty() ? 0 : static_cast<size_t>(breaks) + 1;
    lpData[0] = static_cast<uint8_t>(std::min<size_t>(lines, 255));
    lpData[1] = static_cast<uint8_t>(bytes.size() >> 8);
    lpData[2] = static_cast<uint8_t>(bytes.size());
    if (!bytes.empty()) std::memcpy(lpData + kTextOffset, bytes.data(), bytes.size());
}

std::u16string TSDKSttpAdvertisingItem::GetAdvertText(const uint8_t* lpData, int32_t nSize, uint32_t CodePage)
{
    if (lpData == nullptr || nSize <= kTextOffset) return {};
    // The stored length is believed only up to the room in the field; the line count byte is not
    // read.
    const int32_t length = std::min<int32_t>(lpData[1] << 8 | lpData[2], nSize - kTextOffset);
    return TMySysData::GetText(lpData + kTextOffset, length, CodePage);
}

void TSDKSttpAdvertisingItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes = "One packet from the first data row: AA 55, then the ADContent field. A file with only its "
                    "header line clears the display.";
    TSDKSttpCustomItem::DescribeColumns(Columns);
}

TSDKSttpSendResult TSDKSttpAdvertisingItem::Down_GetSendData(int32_t Index, TMyBytes& Data)
{
    const auto total = static_cast<uint32_t>(FTotal);
    if (Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(FDataIndex), total);
        return srExit;
    }
    // A header without a data row sends an empty text, which clears the display; a file without
    // even a header is most likely the wrong file, and nothing is sent.
    if (FImportLinesInfo.empty()) {
        DoProgress(SDK_ERR_IMPORT_EMPTY, 0, total);
        return srExit;
    }
    const TSKDExecParams& params = ExecParams();
    const TMyStrings values = ReadImportValues(params.FileStream, params.FileCodePage, Index);
    TMyBytes payload = {0xAA, 0x55};
    // The row's values go through the field codecs in the device code page, filling kContentSize
    // bytes after AA 55.
    const TMyBytes content = ImportValuesToRecord(values, kContentSize, DeviceCodePage());
    payload.insert(payload.end(), content.begin(), content.end());
    Data = Package(kCmdAdvertisingDown, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpAdvertisingItem::Down_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    return ConfirmAnswer(Index, Data, kCmdSuccess);
}

namespace {

// Registers the codec pair with its name and description; the 251 there is kContentSize less the
// three leading bytes.
const TSDKCodecNameRegistrar kAdvertName(&TSDKSttpAdvertisingItem::SetAdvertText, &TSDKSttpAdvertisingItem::GetAdvertText,
                                         "Advert",
                                         "line count (1 byte), byte length (2 bytes, big-endian), then the text in "
                                         "the scale's code page, at most 251 bytes; {$0D}, {$0A} and {$09} stand "
                                         "for CR, LF and TAB");

}  // namespace

}  // namespace scalink
