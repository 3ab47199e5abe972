/*
 * Tests the item-class registry. It checks that codes with no class find nothing, that a class can
 * be added and removed at run time except on reserved codes, and that the built-in table is
 * strictly ascending and contains no reserved code.
 */
#include "items/item_factory.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

class TProbeItem : public TSDKSttpCustomItem {
public:
    using TSDKSttpCustomItem::TSDKSttpCustomItem;
};

TEST(ItemFactory, CodesWithoutItemGiveNone)
{
    // Each of these codes, including the negative -1 and 65536 (past 16 bits), must look up to no
    // class at all.
    for (int32_t code : {9, 10, 16, 22, 50, -1, 0x7FFF, 65536}) {
        EXPECT_FALSE(TSDKSttpCustomItem::GetItem(code).has_value()) << code;
    }
}

TEST(ItemFactory, RuntimeRegistrationAddsAndRemovesButNeverForReservedCodes)
{
    const TSDKSttpCustomItemClass cls = ItemClassOf<TProbeItem>();
    EXPECT_TRUE(cls.Create && cls.CreateFromFile && cls.CreateFromStream);

    RegisterItemClass(0x7E00, &cls);
    // 16 is one of the reserved codes, so this registration is ignored, as the lookup of 16 below
    // shows.
    RegisterItemClass(16, &cls);
    const auto found = TSDKSttpCustomItem::GetItem(0x7E00);
    ASSERT_TRUE(found.has_value());
    auto item = found->CreateFromFile(u"x.txt");
    EXPECT_NE(dynamic_cast<TProbeItem*>(item.get()), nullptr);
    EXPECT_FALSE(TSDKSttpCustomItem::GetItem(16).has_value());

    // A null class pointer removes the registration, so the probe class does not stay behind for
    // other tests.
    RegisterItemClass(0x7E00, nullptr);
    RegisterItemClass(16, nullptr);
    EXPECT_FALSE(TSDKSttpCustomItem::GetItem(0x7E00).has_value());
}

TEST(ItemFactory, BuiltInTableIsSortedAndFreeOfReservedCodes)
{
    // -2 starts below -1, so even a first entry with code -1 passes the strict less-than check.
    int32_t previous = -2;
    for (const TSDKItemRegistration& entry : BuiltInItemClasses()) {
        EXPECT_LT(previous, entry.DataType);
        previous = entry.DataType;
        for (int32_t reserved : {9, 10, 16, 18, 22}) EXPECT_NE(entry.DataType, reserved);
    }
}

}  // namespace
}  // namespace scalink
