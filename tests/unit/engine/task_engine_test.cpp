/*
 * Tests three helpers the task engine relies on. It splits a code page off a file name at a
 * question mark, maps each kind of device answer to a progress code, and checks that a
 * manual-reset event wakes every waiter and stays set until it is reset.
 */
#include "protocol/sttp_frame.h"
#include "sdk/custom_protocol.h"
#include "support/my_event.h"

#include <gtest/gtest.h>

#include <thread>

namespace scalink {
namespace {

TEST(FileNameCodePage, SplitsAtTheQuestionMark)
{
    struct Case {
        std::u16string text;
        std::u16string name;
        int32_t codePage;
    };
    // The code page is the all-digit text between the first question mark and the next mark or the
    // end; an empty, non-numeric or int32-overflowing suffix gives 0, while the name always loses
    // the suffix.
    const Case cases[] = {
        {u"plu.txt", u"plu.txt", 0},
        {u"plu.txt?936", u"plu.txt", 936},
        {u"/d/plu.txt?65001?x", u"/d/plu.txt", 65001},
        {u"plu.txt?", u"plu.txt", 0},
        {u"plu.txt?abc", u"plu.txt", 0},
        {u"plu.txt?12a", u"plu.txt", 0},
        {u"plu.txt?99999999999", u"plu.txt", 0},
        {u"?1200", u"", 1200},
        {u"", u"", 0},
    };
    for (const Case& c : cases) {
        // Both outputs start with stale values, so each case also proves that they are always
        // overwritten, even for empty text.
        std::u16string name = u"stale";
        int32_t codePage = -5;
        SplitFileNameCodePage(c.text, name, codePage);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(codePage, c.codePage);
    }
}

TEST(CommonProgress, OneCodePerKindOfAnswer)
{
    const auto packet = [](uint16_t cmd, TMyBytes data) {
        return TSttpProtocol::Package(kSttpSign, 1, cmd, 0, 0, data);
    };
    struct Case {
        const char* what;
        TMyBytes answer;
        uint32_t code;
    };
    // Only an error packet with exactly one data byte maps its reason, as 264 plus the reason (1
    // gives 265, 10 gives 274); reasons outside 1 to 10 give 511.
    const Case cases[] = {
        {"empty", {}, 280},
        {"12 bytes", TMyBytes(12, 0xF4), 276},
        {"13 bytes: no full header", TMyBytes(13, 0xF4), 275},
        {"success command", packet(kCmdSuccess, {}), 275},
        {"error with two bytes", packet(kCmdError, {1, 2}), 275},
        {"other command, one byte", packet(0x6520, {1}), 277},
        {"reason 1", packet(kCmdError, {1}), 265},
        {"reason 3", packet(kCmdError, {3}), 267},
        {"reason 10", packet(kCmdError, {10}), 274},
        {"reason 0", packet(kCmdError, {0}), 511},
        {"reason 11", packet(kCmdError, {11}), 511},
        {"reason 255", packet(kCmdError, {255}), 511},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TSDKCustomProtocol::CommonProgressCode(c.answer), c.code) << c.what;
    }
}

TEST(MyEvent, ManualResetWakesEveryWaiter)
{
    TMyEvent event;
    EXPECT_FALSE(event.WaitFor(0));
    // Either thread may begin waiting before or after SetEvent; a manual-reset event stays set, so
    // both waits return true.
    std::thread a([&] { EXPECT_TRUE(event.WaitFor(-1)); });
    std::thread b([&] { EXPECT_TRUE(event.WaitFor(60000)); });
    event.SetEvent();
    a.join();
    b.join();
    EXPECT_TRUE(event.WaitFor(0));
    event.ResetEvent();
    EXPECT_FALSE(event.WaitFor(1));
}

}  // namespace
}  // namespace scalink
