// Adaptive resend on a lossy network: with [System] AdaptiveResend=1 a transfer resends after a short
// silence, and whatever is lost, resent or answered twice, every record arrives once and in order.
#include "integration/engine_fixture.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"
#include "support/plu_files.h"
#include "tools/scalesim/fault_layer.h"

#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace scalink {
namespace {

using test::Triple;

class AdaptiveResend : public test::EngineTest {
protected:
    AdaptiveResend() : EngineTest(2) {}
    void SetUp() override
    {
        EngineTest::SetUp();
        TSDKTimeOutParams params = test::ShortTimeOuts();
        params.AdaptiveResend = 1;
        params.AdaptiveResendFloorMs = 1;  // 20 ms in use; the test would last minutes with it
        params.SyncTimeOut = 200;
        params.SyncTryCount = 20;
        params.GetDeviceTimeOut = 100;
        params.GetDeviceTryCount = 20;
        SetTimeOutParams(params);
    }
    std::vector<Triple> Transfer(size_t scale, int32_t procType, const std::filesystem::path& file)
    {
        test::TTaskProbe probe;
        const SDK_TASK task = StartOn(scale, probe, procType, SDK_DT_PLU, file.u16string());
        EXPECT_NE(task, SDK_NO_TASK);
        SDK_WaitForTask(task);
        return test::Triples(probe.ReportsCopy());
    }
    size_t FramesOf(size_t scale, uint16_t cmd) const
    {
        size_t n = 0;
        for (const auto& frame : scales_[scale].Received()) n += TSttpProtocol::GetHeadInfo(frame.Frame).CMD == cmd;
        return n;
    }
};

TEST_F(AdaptiveResend, LossyPushAndPullKeepEveryRecordOnceAndInOrder)
{
    constexpr int kRecords = 2000;
    std::vector<test::TTextRow> rows;
    for (int i = 1; i <= kRecords; ++i)
        rows.push_back({std::to_string(i * 7), std::to_string(i * 13 % 100000), "Item " + std::to_string(i),
                        std::to_string(i % 500) + ".25"});
    test::WriteFileBytes(dir_ / "plu.txt", test::TabFile({"LFCode", "ItemCode", "Name1", "UnitPrice"}, rows, true));

    const auto faults = sim::ParseFaults("loss=0.3,dup=0.05");
    ASSERT_TRUE(faults.has_value());
    for (const sim::TSimFault& fault : *faults) scales_[0].Faults().Add(fault);
    scales_[0].Faults().Seed(20261213);

    for (size_t scale : {0u, 1u}) {
        EXPECT_EQ(Transfer(scale, ptDown, dir_ / "plu.txt").back(), Triple(0, kRecords, kRecords)) << scale;
        EXPECT_EQ(Transfer(scale, ptUp, dir_ / ("pulled" + std::to_string(scale) + ".txt")).back(),
                  Triple(0, kRecords, kRecords))
            << scale;
    }
    EXPECT_EQ(scales_[0].Store().Records(SDK_DT_PLU), scales_[1].Store().Records(SDK_DT_PLU));
    const std::string lossy = test::ReadFileBytes(dir_ / "pulled0.txt");
    EXPECT_EQ(lossy, test::ReadFileBytes(dir_ / "pulled1.txt")) << "no record doubled, lost or moved";
    EXPECT_EQ(std::count(lossy.begin(), lossy.end(), '\n'), kRecords + 1);
    // The loss was real: records went out more than once.
    EXPECT_GT(FramesOf(0, 0xD520), static_cast<size_t>(kRecords) * 5 / 4);
    // Without faults every record goes out once; a busy machine may still make the adaptive
    // timer resend a few (more under Wine, where every datagram is a round trip through wineserver
    // whose delays swing: 43 and 60 of 2000 seen).
#ifdef _WIN32
    constexpr size_t kSpuriousPercent = 5;
#else
    constexpr size_t kSpuriousPercent = 2;
#endif
    EXPECT_GE(FramesOf(1, 0xD520), static_cast<size_t>(kRecords));
    EXPECT_LE(FramesOf(1, 0xD520), static_cast<size_t>(kRecords) * (100 + kSpuriousPercent) / 100);
}

// The specified timing stays when the key is 0: a silent scale is asked SyncTryCount times and the
// task ends with 280 either way.
TEST_F(AdaptiveResend, SilentScaleGetsTheSamePatience)
{
    test::WriteFileBytes(dir_ / "one.txt", test::NumberedPLUFile(1, 1));
    sim::TSimFault mute = sim::TSimFault::Silence();
    mute.Cmd = 0xD520;
    scales_[0].Faults().Add(mute);
    TSDKTimeOutParams params = TimeOutParams();
    params.SyncTimeOut = 100;
    params.SyncTryCount = 3;
    for (int32_t adaptive : {0, 1}) {
        params.AdaptiveResend = adaptive;
        SetTimeOutParams(params);
        scales_[0].ClearReceived();
        EXPECT_EQ(Transfer(0, ptDown, dir_ / "one.txt").back(), Triple(280, 1, 1)) << adaptive;
        if (adaptive) {
            EXPECT_GE(FramesOf(0, 0xD520), 3u) << "resent within the same patience";
        } else {
            // The last resend leaves just before the task gives up: let the scale record it.
            for (int i = 0; i < 50 && FramesOf(0, 0xD520) < 4u; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_EQ(FramesOf(0, 0xD520), 4u) << "one send and three resends";
        }
    }
}

}  // namespace
}  // namespace scalink
