// The boot system and flash erase files against an emulated scale: the size and name checks made
// before anything is sent, a whole transfer of each, and an acknowledgement out of step.
#include "integration/tables_fixture.h"

#include "items/device/boot_flash_items.h"
#include "tools/scalesim/sim_scale.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

constexpr int32_t kFlashErase = 4100;
constexpr int32_t kBootSystem = 4101;

class BootFlashTest : public TablesTest {
protected:
    std::u16string File(const std::string& name, size_t size)
    {
        std::string bytes(size, 0);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
        WriteFileBytes(dir_ / name, bytes);
        return U16(dir_ / name);
    }
};

TEST_F(BootFlashTest, SizeAndNameChecksSendNothing)
{
    struct Case {
        int32_t type;
        std::string name;
        size_t size;
        uint32_t code;
    };
    const Case cases[] = {
        {kBootSystem, "system.img", 3u << 20, 292},
        {kBootSystem, "x_update_.bin", 2097151, 290},
        {kBootSystem, "UPDATE_big", 5242881, 291},
        {kFlashErase, "FLASH_ERASEALL", 204800, 292},
        {kFlashErase, "flash_eraseall.bin", 204800, 292},
        {kFlashErase, "flash_eraseall", 204799, 290},
    };
    for (const Case& c : cases) {
        const auto reports = RunTask(ptDown, c.type, File(c.name, c.size));
        ASSERT_EQ(reports.size(), 2u) << c.name;
        EXPECT_EQ(std::get<0>(reports[1]), c.code) << c.name;
        EXPECT_EQ(std::get<1>(reports[1]), 0u) << c.name;
    }
    EXPECT_TRUE(Received(kCmdBootFlash).empty());
}

TEST_F(BootFlashTest, WholeTransfersAndAnAnswerOutOfStep)
{
    const std::u16string boot = File("my_update_v2.bin", 2097152);  // "update_" in lower case, mid-name
    EXPECT_EQ(Last(RunTask(ptDown, kBootSystem, boot)), TTriple(0, 2050, 2050));
    auto frames = Received(kCmdBootFlash);
    ASSERT_EQ(frames.size(), 2050u);
    EXPECT_EQ(frames[0].Data, Hex("00 20 00 00"));
    EXPECT_EQ(frames[2048].Data.size(), 1024u);
    EXPECT_EQ(frames[2049].Data.size(), 32u);
    ASSERT_EQ(Stored(4101).size(), 1u);
    EXPECT_EQ(Stored(4101)[0].size(), 2097152u);

    scales_[0].ClearReceived();
    const std::u16string flash = File("flash_eraseall", 204800);
    EXPECT_EQ(Last(RunTask(ptDown, kFlashErase, flash)), TTriple(0, 202, 202));
    EXPECT_EQ(Received(kCmdBootFlash).size(), 202u);

    // An acknowledgement for another packet stops the transfer with 263 instead of silently.
    TSimFault stale = TSimFault::StaleParam(kCmdBootFlash);
    stale.Param = 1;
    scales_[0].Faults().Add(stale);
    EXPECT_EQ(RunTask(ptDown, kFlashErase, flash), (std::vector<TTriple>{{1, 0, 202}, {1, 1, 202}, {263, 2, 202}}));
}

}  // namespace
}  // namespace scalink::test
