/*
 * Sets up the library around each test and routes task starts to the emulated scales. SetUp
 * shortens time-outs, initializes the library and gives every scale an acknowledging handler for
 * the probe command; TearDown finalizes the library. Start and Run go through StartOn and ExecOn,
 * which pick the export by the scale's port. Run then blocks in SDK_WaitForTask and returns a copy
 * of the probe's reports. ProbeParamsReceived and Triples reduce recorded frames and reports to
 * plain values that tests compare.
 */
#include "integration/engine_fixture.h"

#include "protocol/sttp_frame.h"
#include "tools/scalesim/generic_handlers.h"

namespace scalink::test {

EngineTest::EngineTest(size_t scaleCount) : scales_(scaleCount) {}

void EngineTest::SetUp()
{
    UseShortTimeOuts();
    SDK_Initialize(0);
    // Tests that need other answers replace this handler on the same command after SetUp.
    for (size_t i = 0; i < scales_.Count(); ++i) scales_[i].SetHandler(kProbeCmd, sim::AckHandler());
}

void EngineTest::TearDown() { SDK_Finalize(); }

SDK_TASK EngineTest::StartOn(size_t Scale, TTaskProbe& Probe, int32_t ProcType, int32_t DataType,
                             const std::u16string& FileName)
{
    return ExecOn(Scale, ProcType, DataType, FileName, &TTaskProbe::OnProgress, &Probe);
}

SDK_TASK EngineTest::ExecOn(size_t Scale, int32_t ProcType, int32_t DataType, const std::u16string& FileName,
                            TSDKOnProgressEvent OnProgress, void* UserData)
{
    const uint16_t port = scales_.Port(Scale);
    if (port == 7001) return SDK_ExecTask(scales_.Addr(Scale), ProcType, DataType, FileName.c_str(), OnProgress, UserData);
    return SDK_ExecPort(scales_.Addr(Scale), ProcType, DataType, FileName.c_str(), OnProgress, UserData, port);
}

SDK_TASK EngineTest::Start(TTaskProbe& Probe, int32_t ProcType, int32_t DataType,
                           const std::u16string& FileName)
{
    return StartOn(0, Probe, ProcType, DataType, FileName);
}

std::vector<TReport> EngineTest::Run(TTaskProbe& Probe, int32_t ProcType, int32_t DataType,
                                     const std::u16string& FileName)
{
    const SDK_TASK task = Start(Probe, ProcType, DataType, FileName);
    // EXPECT rather than ASSERT: a start that returned SDK_NO_TASK still goes on to the wait and
    // the copy, so its single failure report (such as 264) is returned too.
    EXPECT_NE(task, SDK_NO_TASK);
    SDK_WaitForTask(task);
    return Probe.ReportsCopy();
}

std::vector<uint16_t> EngineTest::ProbeParamsReceived() const
{
    std::vector<uint16_t> params;
    for (const auto& frame : scales_[0].Received()) {
        const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
        // Probe packets carry their send index in Param, so this lists the indexes in sending
        // order, repeats included.
        if (head.CMD == kProbeCmd) params.push_back(head.Param);
    }
    return params;
}

std::u16string U16(const std::filesystem::path& Path) { return Path.u16string(); }

std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Triples(const std::vector<TReport>& Reports)
{
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
    for (const TReport& r : Reports) out.emplace_back(r.Code, r.Index, r.Total);
    return out;
}

}  // namespace scalink::test
