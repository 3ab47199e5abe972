#include "items/item_factory.h"

#include <map>
#include <mutex>

namespace scalink {

namespace {

struct TRuntimeClasses {
    std::mutex Lock;
    std::map<int32_t, TSDKSttpCustomItemClass> Classes;
};

TRuntimeClasses& RuntimeClasses()
{
    static auto* classes = new TRuntimeClasses;  // used by task threads until the process ends
    return *classes;
}

bool NeverHasItem(int32_t DataType)
{
    return DataType == 9 || DataType == 10 || DataType == 16 || DataType == 22;
}

}  // namespace

std::optional<TSDKSttpCustomItemClass> GetItemClass(int32_t DataType)
{
    if (NeverHasItem(DataType)) return std::nullopt;
    {
        auto& runtime = RuntimeClasses();
        std::lock_guard lock(runtime.Lock);
        auto it = runtime.Classes.find(DataType);
        if (it != runtime.Classes.end()) return it->second;
    }
    for (const TSDKItemRegistration& entry : BuiltInItemClasses()) {
        if (entry.DataType == DataType && entry.Class.Create) return entry.Class;
    }
    return std::nullopt;
}

void RegisterItemClass(int32_t DataType, const TSDKSttpCustomItemClass* Class)
{
    auto& runtime = RuntimeClasses();
    std::lock_guard lock(runtime.Lock);
    if (Class) {
        runtime.Classes[DataType] = *Class;
    } else {
        runtime.Classes.erase(DataType);
    }
}

std::optional<TSDKSttpCustomItemClass> TSDKSttpCustomItem::GetItem(int32_t DataType)
{
    return GetItemClass(DataType);
}

}  // namespace scalink
