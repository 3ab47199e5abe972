// The price-change log with prices and product name (data type 45): 256-byte records, one layout,
// prices in the scale's unit-price decimals; uploaded and cleared like the plain log.
#pragma once

#include "items/device/new_change_price_log_item.h"

namespace scalink {

inline constexpr uint16_t kCmdPriceLog45Upload = 0x65F3;
inline constexpr int32_t kPriceLog45RecordSize = 256;

class TSDKSttpMuitdeviceChangePriceLogItem : public TSDKSttpNewChangePriceLogItem {
public:
    explicit TSDKSttpMuitdeviceChangePriceLogItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;

protected:
    std::optional<std::u16string> ExportLineOf(const uint8_t* Record) override;

private:
    // Prices are divided by 10 to this power: the scale's unit-price decimals for uploads. (Kept
    // as the power rather than as the multiple, which does not fit 32 bits beyond 9 decimals.)
    int32_t FUnitPriceDecimals = 2;
};

}  // namespace scalink
