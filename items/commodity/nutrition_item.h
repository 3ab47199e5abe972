// Nutrition records (data type 47): 512-byte records, one per row and packet.
#pragma once

#include "items/commodity/row_table_item.h"

namespace scalink {

class TSDKSttpNutritionItem : public RowTableItem {
public:
    explicit TSDKSttpNutritionItem(TSDKTaskContext* SttpProtocol);
};

}  // namespace scalink
