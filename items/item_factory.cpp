#include "items/item_factory.h"

#include <map>
#include <mutex>

namespace scalink {

namespace {

// Classes registered at run time. A plain pointer, allocated only while entries exist: the library
// may be unloaded and loaded again, and nothing may be left behind or destroyed under a task.
std::mutex gRuntimeLock;
std::map<int32_t, TSDKSttpCustomItemClass>* gRuntimeClasses = nullptr;

bool NeverHasItem(int32_t DataType)
{
    return DataType == 9 || DataType == 10 || DataType == 16 || DataType == 22;
}

}  // namespace

std::optional<TSDKSttpCustomItemClass> GetItemClass(int32_t DataType)
{
    if (NeverHasItem(DataType)) return std::nullopt;
    {
        std::lock_guard lock(gRuntimeLock);
        if (gRuntimeClasses) {
            auto it = gRuntimeClasses->find(DataType);
            if (it != gRuntimeClasses->end()) return it->second;
        }
    }
    for (const TSDKItemRegistration& entry : BuiltInItemClasses()) {
        if (entry.DataType == DataType && entry.Class.Create) return entry.Class;
    }
    return std::nullopt;
}

void RegisterItemClass(int32_t DataType, const TSDKSttpCustomItemClass* Class)
{
    std::lock_guard lock(gRuntimeLock);
    if (Class) {
        if (!gRuntimeClasses) gRuntimeClasses = new std::map<int32_t, TSDKSttpCustomItemClass>;
        (*gRuntimeClasses)[DataType] = *Class;
    } else if (gRuntimeClasses) {
        gRuntimeClasses->erase(DataType);
        if (gRuntimeClasses->empty()) {
            delete gRuntimeClasses;
            gRuntimeClasses = nullptr;
        }
    }
}

std::optional<TSDKSttpCustomItemClass> TSDKSttpCustomItem::GetItem(int32_t DataType)
{
    return GetItemClass(DataType);
}

}  // namespace scalink
