/*
 * Department table given as a SlotTableItem layout: IDs 1 to 99, 64-byte slots in 256-byte blocks,
 * and a 30-byte name at offset 0.
 */
#include "items/commodity/department_item.h"

namespace scalink {
namespace {

TSDKRAMFieldDynArray DepartmentFields()
{
    return {
        SetFieldInfo(u"ID", nullptr, nullptr, 0, 0),
        SetFieldInfo(u"Name", &TMySysData::SetASC, &TMySysData::GetASC, 0, 30),
    };
}

const SlotTableLayout kDepartmentLayout = {
    0xD524, 0x6523, {u"ID", 1, 99, 256, 64, 99}, &DepartmentFields,
};

}  // namespace

TSDKSttpDepartmentItem::TSDKSttpDepartmentItem(TSDKTaskContext* SttpProtocol)
    : SlotTableItem(SttpProtocol, kDepartmentLayout)
{
}

}  // namespace scalink
