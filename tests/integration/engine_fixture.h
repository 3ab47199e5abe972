// Emulated scales with short time-outs, the probe item registered, and helpers to run a task
// through the exports and wait for its end.
#pragma once

#include "integration/engine_probe.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace scalink::test {

// A progress report as (code, index, total), for comparing report sequences.
using Triple = std::tuple<uint32_t, uint32_t, uint32_t>;

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(size_t scaleCount = 1);
    void SetUp() override;
    void TearDown() override;

    // Starts a task on scale 0 (or the given scale) with the probe's callback and user data.
    SDK_TASK Start(TTaskProbe& Probe, int32_t ProcType = ptDown, int32_t DataType = kProbeDataType,
                   const std::u16string& FileName = u"");
    SDK_TASK StartOn(size_t Scale, TTaskProbe& Probe, int32_t ProcType, int32_t DataType,
                     const std::u16string& FileName);
    // A task on the given scale with any callback: through SDK_ExecTask on port 7001, the export
    // most hosts call, and through SDK_ExecPort elsewhere (Windows: the scales share one address).
    SDK_TASK ExecOn(size_t Scale, int32_t ProcType, int32_t DataType, const std::u16string& FileName,
                    TSDKOnProgressEvent OnProgress, void* UserData);
    // Starts, expects a task, and waits for its end; returns its reports.
    std::vector<TReport> Run(TTaskProbe& Probe, int32_t ProcType = ptDown,
                             int32_t DataType = kProbeDataType, const std::u16string& FileName = u"");

    // Frames of the probe command that scale 0 received, by their Param.
    std::vector<uint16_t> ProbeParamsReceived() const;

    TestScales scales_;
    ProbeItemRegistration probeItem_;
    TempDir dir_;
};

std::u16string U16(const std::filesystem::path& Path);

// (Code, Index, Total) of every report.
std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Triples(const std::vector<TReport>& Reports);

}  // namespace scalink::test
