// The transfer loop's reactions to the item's verdicts and to the scale's answers.
#include "integration/engine_fixture.h"

#include "sdk/task_list.h"
#include "tools/scalesim/generic_handlers.h"

#include <future>

namespace scalink::test {
namespace {

TEST_F(EngineTest, ExitAtIndexZeroSendsNothing)
{
    TTaskProbe probe;
    probe.Total = 0;
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(ProbeParamsReceived().empty());
}

TEST_F(EngineTest, NextForEveryIndexSendsNothing)
{
    TTaskProbe probe;
    probe.Total = 3;
    probe.SendAt = {{0, srNext}, {1, srNext}, {2, srNext}};
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 3}, {0, 3, 3}}));
    EXPECT_EQ(probe.SendIndexes, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(ProbeParamsReceived().empty());
}

TEST_F(EngineTest, RetryWaitsForAnotherAnswerWithoutResending)
{
    scales_[0].SetHandler(kProbeCmd, sim::StaleThenAckHandler(3));
    TTaskProbe probe;
    probe.Total = 2;
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    EXPECT_EQ(ProbeParamsReceived(), (std::vector<uint16_t>{0, 1}));
    std::lock_guard lock(probe.Lock);
    int forIndex0 = 0;
    for (const auto& [index, answer] : probe.Answers) forIndex0 += index == 0;
    EXPECT_EQ(forIndex0, 4);
}

TEST_F(EngineTest, WrongParamIsToleratedUpToTheLimit)
{
    // GetParamTryCount is 5: six answers for an older packet are waited out, the seventh stops.
    struct Case {
        int stale;
        std::vector<Triple> reports;
    };
    const Case cases[] = {
        {6, {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {7, {{1, 0, 1}, {263, 1, 1}}},
    };
    for (const Case& c : cases) {
        scales_[0].SetHandler(kProbeCmd, sim::StaleThenAckHandler(c.stale));
        TTaskProbe probe;
        probe.Total = 1;
        EXPECT_EQ(Triples(Run(probe)), c.reports) << c.stale;
    }
}

TEST_F(EngineTest, ContinuePackageRepeatsTheIndexAndReRecvAdvances)
{
    TTaskProbe probe;
    probe.Total = 2;
    probe.Verdicts = {rcContinuePackage, rcReRecv};
    Run(probe);
    EXPECT_EQ(probe.SendIndexes, (std::vector<int32_t>{0, 0, 1, 2}));
    EXPECT_EQ(ProbeParamsReceived(), (std::vector<uint16_t>{0, 0, 1}));
}

TEST_F(EngineTest, StopVerdictEndsWithoutFurtherReports)
{
    TTaskProbe probe;
    probe.Total = 3;
    probe.Verdicts = {rcContinue, rcStop};
    EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 3}}));
    EXPECT_EQ(ProbeParamsReceived(), (std::vector<uint16_t>{0, 1}));
}

TEST_F(EngineTest, UnknownActionFailsAtTheFirstStep)
{
    for (int32_t procType : {4, 0x1FF, -1}) {
        TTaskProbe probe;
        EXPECT_EQ(Triples(Run(probe, procType)), (std::vector<Triple>{{1, 0, 3}, {257, 0, 0}})) << procType;
    }
}

TEST_F(EngineTest, ActionTheItemDoesNotImplementStopsAfterItsFirstAnswer)
{
    // The probe item has no delete: the base sends an empty packet and stops at the empty answer.
    TTaskProbe probe;
    EXPECT_EQ(Triples(Run(probe, ptDel)), (std::vector<Triple>{{1, 0, 3}}));
}

TEST_F(EngineTest, AnswersThatAreNotTheExpectedOneEndTheTask)
{
    struct Case {
        const char* what;
        sim::TSimFault fault;
        uint32_t code;
    };
    const Case cases[] = {
        {"error reason 3", sim::TSimFault::Error(3, kProbeCmd), 267},
        {"error reason 10", sim::TSimFault::Error(10, kProbeCmd), 274},
        {"error reason 0", sim::TSimFault::Error(0, kProbeCmd), 511},
        {"error reason 11", sim::TSimFault::Error(11, kProbeCmd), 511},
        {"12-byte answer", sim::TSimFault::Truncate(12, kProbeCmd), 276},
        {"silence", sim::TSimFault::Drop(kProbeCmd), 280},
    };
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        TTaskProbe probe;
        probe.Total = 2;
        EXPECT_EQ(Triples(Run(probe)), (std::vector<Triple>{{1, 0, 2}, {c.code, 1, 2}})) << c.what;
    }
}

// The scale holds back its answer to Param 1 until the test releases it, so that the stop request
// certainly arrives while the loop waits.
class StopDuringReceive : public EngineTest {
protected:
    enum class THeld { Ack, Error, Stale };

    void HoldAnswer(THeld kind)
    {
        scales_[0].SetHandler(kProbeCmd, [this, kind](sim::TSimScale& scale,
                                                      const sim::TSimRequest& request) {
            if (request.Head.Param == 1) {
                std::unique_lock lock(holdLock_);
                held_ = true;
                holdChanged_.notify_all();
                holdChanged_.wait(lock, [this] { return released_; });
                if (kind == THeld::Error) return std::vector<TMyBytes>{scale.Error(request, 2)};
                if (kind == THeld::Stale) {
                    return std::vector<TMyBytes>{sim::SuccessForParam(scale, request, 0)};
                }
            }
            return std::vector<TMyBytes>{scale.Success(request)};
        });
    }

    // Starts the task, waits for the held request, stops the task from another thread and lets
    // the answer go once the stop request is in. Returns the task's reports.
    std::vector<TReport> StopWhileHeld(TTaskProbe& probe)
    {
        const SDK_TASK task = Start(probe);
        EXPECT_NE(task, SDK_NO_TASK);
        {
            std::unique_lock lock(holdLock_);
            holdChanged_.wait(lock, [this] { return held_; });
        }
        probe.StopRequested = true;
        auto stopped = std::async(std::launch::async, [task] { SDK_StopTask(task); });
        // SDK_StopTask takes the task off the list right after asking it to terminate.
        while (running_tasks::Count() != 0) std::this_thread::yield();
        {
            std::lock_guard lock(holdLock_);
            released_ = true;
        }
        holdChanged_.notify_all();
        stopped.get();
        return probe.ReportsCopy();
    }

    void TearDown() override
    {
        {
            std::lock_guard lock(holdLock_);
            released_ = true;
        }
        holdChanged_.notify_all();
        EngineTest::TearDown();
    }

    std::mutex holdLock_;
    std::condition_variable holdChanged_;
    bool held_ = false;
    bool released_ = false;
};

TEST_F(StopDuringReceive, NoProgressIsReportedAfterTheStopRequest)
{
    HoldAnswer(THeld::Ack);
    TTaskProbe probe;
    probe.Total = 5;
    const auto reports = StopWhileHeld(probe);
    EXPECT_EQ(Triples(reports), (std::vector<Triple>{{1, 0, 5}, {1, 1, 5}}));
    for (const TReport& r : reports) EXPECT_FALSE(r.AfterStopRequest);
    // The held answer was still received and judged, and nothing was sent after it.
    std::lock_guard lock(probe.Lock);
    ASSERT_EQ(probe.Answers.size(), 2u);
    EXPECT_EQ(probe.Answers[1].first, 1);
    EXPECT_EQ(ProbeParamsReceived(), (std::vector<uint16_t>{0, 1}));
}

TEST_F(StopDuringReceive, ARetryVerdictAfterTheStopRequestEndsTheLoopWithoutAnotherWait)
{
    // Waiting again would end in silence, and the item would report that silence (280).
    HoldAnswer(THeld::Stale);
    TTaskProbe probe;
    probe.Total = 5;
    EXPECT_EQ(Triples(StopWhileHeld(probe)), (std::vector<Triple>{{1, 0, 5}, {1, 1, 5}}));
    std::lock_guard lock(probe.Lock);
    EXPECT_EQ(probe.Answers.size(), 2u);
}

TEST_F(StopDuringReceive, TheJudgementOfAnUnexpectedAnswerIsStillReported)
{
    HoldAnswer(THeld::Error);
    TTaskProbe probe;
    probe.Total = 5;
    const auto reports = StopWhileHeld(probe);
    ASSERT_EQ(Triples(reports), (std::vector<Triple>{{1, 0, 5}, {1, 1, 5}, {266, 2, 5}}));
    EXPECT_TRUE(reports[2].AfterStopRequest);
}

}  // namespace
}  // namespace scalink::test
