// The item factory: data-type code -> item class. The table lives in items/item_registry.cpp.
#pragma once

#include "items/custom_item.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace scalink {

class TMemoryStream;

// What the system calls a class reference of an item: its constructors. The stream-mode ones are
// null for items that have no stream mode.
struct TSDKSttpCustomItemClass {
    std::unique_ptr<TSDKSttpCustomItem> (*Create)(TSDKTaskContext* SttpProtocol) = nullptr;
    std::unique_ptr<TSDKSttpCustomItem> (*CreateFromFile)(const std::u16string& AFileName) = nullptr;
    std::unique_ptr<TSDKSttpCustomItem> (*CreateFromStream)(TMemoryStream* AFileStream) = nullptr;
};

// The stream-mode constructors of an item, those it has: all that the caches use.
template <class TItem>
constexpr TSDKSttpCustomItemClass StreamItemClassOf()
{
    static_assert(std::is_base_of_v<TSDKSttpCustomItem, TItem>);
    TSDKSttpCustomItemClass cls;
    if constexpr (std::is_constructible_v<TItem, const std::u16string&>) {
        cls.CreateFromFile = [](const std::u16string& f) -> std::unique_ptr<TSDKSttpCustomItem> {
            return std::make_unique<TItem>(f);
        };
    }
    if constexpr (std::is_constructible_v<TItem, TMemoryStream*>) {
        cls.CreateFromStream = [](TMemoryStream* s) -> std::unique_ptr<TSDKSttpCustomItem> {
            return std::make_unique<TItem>(s);
        };
    }
    return cls;
}

template <class TItem>
constexpr TSDKSttpCustomItemClass ItemClassOf()
{
    TSDKSttpCustomItemClass cls = StreamItemClassOf<TItem>();
    cls.Create = [](TSDKTaskContext* p) -> std::unique_ptr<TSDKSttpCustomItem> {
        return std::make_unique<TItem>(p);
    };
    return cls;
}

struct TSDKItemRegistration {
    int32_t DataType;
    TSDKSttpCustomItemClass Class;
};

// The built-in table (items/item_registry.cpp).
std::span<const TSDKItemRegistration> BuiltInItemClasses();

// The class for DataType, or none. Codes 9, 10, 16 and 22 never have one.
std::optional<TSDKSttpCustomItemClass> GetItemClass(int32_t DataType);

// Adds or replaces a class at run time (tests register their own items this way); a null Class
// removes the entry. The built-in table is not changed.
void RegisterItemClass(int32_t DataType, const TSDKSttpCustomItemClass* Class);

}  // namespace scalink
