// Departments (data type 1): 99 slots of 64 bytes placed by ID, four to a packet.
#pragma once

#include "items/commodity/slot_table_item.h"

namespace scalink {

class TSDKSttpDepartmentItem : public SlotTableItem {
public:
    explicit TSDKSttpDepartmentItem(TSDKTaskContext* SttpProtocol);
};

}  // namespace scalink
