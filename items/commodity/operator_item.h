// Operators (data type 14): slots of 64 bytes placed by ID among as many slots as the file has rows,
// sixteen to a packet; the upload numbers the operators in the order received.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpOperatorItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpOperatorItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // "0000" + text, its last four characters as a 4-byte number.
    static void SetPassword(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    // The number with "0000" in front, cut to its last four characters.
    static std::u16string GetPassword(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    TMyBytesDynArray FImportDatas;
    int32_t FUpIndex = 0;  // operators exported so far
};

}  // namespace scalink
