// Custom barcodes (data type 4): 51 slots of 16 bytes placed by ID from 100, sixteen to a packet.
#pragma once

#include "items/commodity/slot_table_item.h"

namespace scalink {

class TSDKSttpCustomBarcodeItem : public SlotTableItem {
public:
    explicit TSDKSttpCustomBarcodeItem(TSDKTaskContext* SttpProtocol);
};

}  // namespace scalink
