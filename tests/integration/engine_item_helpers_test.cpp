// The item base's own exchanges: the clock set and the record-count request.
#include "integration/engine_fixture.h"

#include "items/custom_item.h"
#include "protocol/sttp_frame.h"
#include "support/local_time.h"

#include <ctime>

namespace scalink::test {
namespace {

TEST_F(EngineTest, SynchronizeTimeSetsTheScalesClock)
{
    TTaskProbe probe;
    probe.Total = 0;
    probe.SyncClock = true;
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(probe.ClockResult, true);

    const auto clock = scales_[0].Store().Get(13, 0);
    ASSERT_TRUE(clock.has_value());
    ASSERT_EQ(clock->size(), 7u);
    const std::tm local = LocalTimeOf(before);
    const int year = local.tm_year % 100;
    EXPECT_EQ((*clock)[0], (year / 10) << 4 | (year % 10));  // BCD "YY" (unless the year just turned)
    EXPECT_EQ((*clock)[6], 0);
    // Sent with device number 0: the loop sets the item's number only after construction.
    for (const auto& frame : scales_[0].Received()) {
        const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
        if (head.CMD == kCmdClockSet) {
            EXPECT_EQ(head.DeviceID, 0);
        }
    }
}

TEST_F(EngineTest, AClockTheScaleRefusesIsReportedAndTheTaskGoesOn)
{
    scales_[0].Faults().Add(sim::TSimFault::Error(3, kCmdClockSet));
    TTaskProbe probe;
    probe.Total = 0;
    probe.SyncClock = true;
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{267, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(probe.ClockResult, false);
}

TEST_F(EngineTest, RecordCountRequestReadsTheCountAnswer)
{
    for (uint32_t plu = 1; plu <= 3; ++plu) scales_[0].Store().Put(SDK_DT_PLU, plu, TMyBytes(512, 0));
    TTaskProbe probe;
    probe.Total = 0;
    probe.CountRecords = true;
    Run(probe);
    ASSERT_EQ(probe.Counts.size(), 20u);
    EXPECT_EQ(TSDKSttpCustomItem::UPDataCountAt(probe.Counts, 0), 3);

    // No answer, or an answer of another command: 20 zero bytes.
    for (const sim::TSimFault& fault : {sim::TSimFault::Drop(kCmdRecordCount), sim::TSimFault::Error(1, kCmdRecordCount)}) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(fault);
        TTaskProbe silent;
        silent.Total = 0;
        silent.CountRecords = true;
        Run(silent);
        EXPECT_EQ(silent.Counts, TMyBytes(20, 0));
    }
}

}  // namespace
}  // namespace scalink::test
