// A task hears only its scale: datagrams that look like the scale's answers but come from another
// address of the network neither fail a download nor put records into an upload.
#include "integration/engine_fixture.h"
#include "protocol/sttp_frame.h"
#include "support/forged_datagram.h"
#include "support/ip_address.h"
#include "support/plu_files.h"
#include "tools/scalesim/fault_layer.h"

#include <atomic>
#include <thread>

namespace scalink::test {
namespace {

constexpr uint16_t kCmdPLUDown = 0xD520;
constexpr uint16_t kCmdPLUUp = 0x6520;
constexpr int kRows = 30;

class AnswerSource : public EngineTest {
protected:
    // Until stopped, answers every PLU request the scale has had so far, from another address, with
    // forged(Param) for every Param of the transfer, to whichever port the task's socket uses.
    void Forge(uint16_t cmd, TMyBytes (*forged)(uint16_t param))
    {
        forging_ = true;
        forger_ = std::thread([this, cmd, forged] {
            const std::string elsewhere = AddrToText8(scales_.SilentAddr());
            while (forging_) {
                uint16_t port = 0;
                for (const auto& frame : scales_[0].Received())
                    if (TSttpProtocol::GetHeadInfo(frame.Frame).CMD == cmd) port = frame.PeerPort;
                if (port != 0) {
                    for (uint16_t param = 0; param < kRows; ++param) SendFromElsewhere(elsewhere, port, forged(param));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void StopForging()
    {
        forging_ = false;
        if (forger_.joinable()) forger_.join();
    }
    void TearDown() override
    {
        StopForging();
        EngineTest::TearDown();
    }

    std::atomic<bool> forging_{false};
    std::thread forger_;
};

TEST_F(AnswerSource, AnswersFromAnotherAddressAreIgnored)
{
    // The scale answers a little late, so that the forged answers come first.
    scales_[0].Faults().Add(sim::TSimFault::Delay(3, kCmdPLUDown));
    scales_[0].Faults().Add(sim::TSimFault::Delay(3, kCmdPLUUp));
    const std::string rows = NumberedPLUFile(1, kRows);
    WriteFileBytes(dir_ / "plus.txt", rows);

    // A download that an error answer for every packet would fail.
    Forge(kCmdPLUDown, [](uint16_t param) {
        return TSttpProtocol::Package(kSttpSign, 0, kCmdError, param, 0, TMyBytes{3});
    });
    TTaskProbe down;
    const auto downReports = Run(down, ptDown, SDK_DT_PLU, U16(dir_ / "plus.txt"));
    StopForging();
    ASSERT_FALSE(downReports.empty());
    EXPECT_EQ(downReports.back().Code, 0u);
    EXPECT_EQ(scales_[0].Store().Records(SDK_DT_PLU).size(), static_cast<size_t>(kRows));

    // An upload into which a record for every request would be slipped.
    scales_[0].ClearReceived();
    Forge(kCmdPLUUp, [](uint16_t param) {
        const TMyBytes record(512, 0x42);
        return TSttpProtocol::Package(kSttpSign, 0, kCmdPLUUp, param, 0, record);
    });
    TTaskProbe up;
    const auto upReports = Run(up, ptUp, SDK_DT_PLU, U16(dir_ / "pulled.txt"));
    StopForging();
    ASSERT_FALSE(upReports.empty());
    EXPECT_EQ(upReports.back().Code, 0u);
    // The scale's own records, in order: PLU numbers 1 to kRows, and nothing else.
    const std::string pulled = ReadFileBytes(dir_ / "pulled.txt");
    std::vector<std::string> numbers;
    for (size_t at = pulled.find("\r\n"); at != std::string::npos && at + 2 < pulled.size();
         at = pulled.find("\r\n", at + 2))
        numbers.push_back(pulled.substr(at + 2, pulled.find('\t', at + 2) - at - 2));
    ASSERT_EQ(numbers.size(), static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i) EXPECT_EQ(numbers[static_cast<size_t>(i)], std::to_string(i + 1));
}

}  // namespace
}  // namespace scalink::test
