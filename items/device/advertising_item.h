// The advertisement text on the scale's display (data type 11): the ADContent cell of the import
// file's first data row in one 256-byte packet: AA 55, the line count, the text's byte length
// (big-endian) and the text itself, at most 251 bytes in the scale's code page.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpAdvertisingItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpAdvertisingItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The escapes {$0D}, {$0A} and {$09} become CR, LF and TAB; the field then holds the number of
    // lines (pieces between CRs), the byte length of the text (2 bytes, big-endian) and the text,
    // cut to what the field has room for.
    static void SetAdvertText(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetAdvertText(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);
};

inline constexpr uint16_t kCmdAdvertisingDown = 0xD52E;
inline constexpr int32_t kAdvertPayloadSize = 256;  // AA 55 and the 254-byte ADContent field

}  // namespace scalink
