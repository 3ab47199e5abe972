// System options (data type 12): the scale's one 256-byte parameter record, downloaded from the first
// row of an import file and uploaded as one export line.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpDeviceParamItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpDeviceParamItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The 69 entries in the order that the export header and lines follow.
    static TSDKRAMFieldDynArray SystemOptionFields();

    // Whatever the text, the configured validity constant as 4 BCD bytes.
    static void SetOKFlag(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // "0000" + text, its last four characters as BCD.
    static void SetKey(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // The BCD number with "0000" in front, cut to its last four characters.
    static std::u16string GetKey(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    TMyBytesDynArray FImportDatas;  // the record to send; empty when the import file has no header
};

// Bytes of the system-options record.
inline constexpr int32_t kSystemOptionsSize = 256;
inline constexpr uint16_t kCmdSystemOptionsDown = 0xD52C;
inline constexpr uint16_t kCmdSystemOptionsUp = 0x6529;

}  // namespace scalink
