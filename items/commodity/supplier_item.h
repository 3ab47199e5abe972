// Suppliers (data type 48): 1024-byte records, one per row and packet.
#pragma once

#include "items/commodity/row_table_item.h"

namespace scalink {

class TSDKSttpSupplierItem : public RowTableItem {
public:
    explicit TSDKSttpSupplierItem(TSDKTaskContext* SttpProtocol);
};

}  // namespace scalink
