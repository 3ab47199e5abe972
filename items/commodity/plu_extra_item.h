// PLU extras (data type 41): five timed discounts per PLU in a 512-byte record, one record per
// packet, in the PLU item's manner: download, upload and delete.
#pragma once

#include "items/commodity/plu_codecs.h"
#include "items/custom_item.h"

#include <cstdint>

namespace scalink {

inline constexpr uint16_t kCmdPLUExtraDown = 0xD538;
inline constexpr uint16_t kCmdPLUExtraUp = 0x6538;
inline constexpr uint16_t kCmdPLUExtraDelete = 0xD548;
inline constexpr int32_t kPLUExtraRecordSize = 512;
// Position of the PLU extras' count in the record-count answer (bytes 14 and 15).
inline constexpr int kPLUExtraCountSlot = 7;

class TSDKSttpPLUExtraItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpPLUExtraItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    void DescribeColumns(TSDKItemColumns& Columns) const override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The discount price: the file holds thousandths of the currency unit. Import divides by 1000,
    // rounds to two decimals (half away from zero), then to the scale's price decimals (half to
    // even) into 12 BCD digits; text that is no number is 0. Export multiplies back by 1000. The
    // decimal separator is "." whatever the locale. The multiple comes from the PLU codec context.
    static void ImportDiscountPrice(const std::u16string& sValue, uint8_t* lpData, int32_t nSize,
                                    uint32_t CodePage);
    static std::u16string ExportDiscountPrice(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    int32_t FUnitPriceMultiple = 100;

private:
    TPLUCodecContext CodecContext() const;
};

}  // namespace scalink
