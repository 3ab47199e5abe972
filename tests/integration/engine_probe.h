// A small item compiled into the tests, scripted through the task's user data, and the probe that
// records what a task reported. Tests register the item under kProbeDataType (or over a real code
// for the duration of a test).
#pragma once

#include "items/custom_item.h"
#include "support/my_types.h"

#include <scalink/scalink.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scalink::test {

constexpr int32_t kProbeDataType = 0x7E01;  // no real data type
constexpr uint16_t kProbeCmd = 0x7E11;      // the probe item's download command

struct TReport {
    uint32_t Code = 0;
    uint32_t Index = 0;
    uint32_t Total = 0;
    std::thread::id Thread;
    bool AfterStopRequest = false;
};

// Passed as the task's user data: the probe item reads its script from it, the callback records.
struct TTaskProbe {
    // ---- script of the probe item (download) ----
    int32_t Total = 3;
    std::map<int32_t, TSDKSttpSendResult> SendAt;  // results returned instead of a packet
    std::vector<TSDKSttpRecvCheck> Verdicts;       // returned first, in order; then the real rule
    bool SyncClock = false;     // the constructor runs SynchronizeTime
    bool CountRecords = false;  // the constructor runs GetUPDataCount
    bool DeleteTaskFile = false;  // the constructor asks for the task's file to be deleted at the end

    // ---- what happened ----
    std::atomic<bool> StopRequested{false};
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    std::vector<TReport> Reports;
    std::vector<int32_t> SendIndexes;              // every call of the get-send-data step
    std::vector<std::pair<int32_t, TMyBytes>> Answers;  // every call of the set-received-data step
    int32_t SeenFileCodePage = -1;
    int64_t SeenFileStreamSize = -2;  // -1: no stream
    int32_t SeenDeviceNo = -1;
    std::optional<bool> ClockResult;
    TMyBytes Counts;

    static void SDK_CALL OnProgress(uint32_t Code, uint32_t Index, uint32_t Total, void* UserData);

    std::vector<TReport> ReportsCopy() const;
    std::vector<uint32_t> Codes() const;
    // Waits until a report with Code arrived; false after TimeoutMs.
    bool WaitForCode(uint32_t Code, int TimeoutMs) const;
};

// Registers the probe item under DataType for the lifetime of the object.
class ProbeItemRegistration {
public:
    explicit ProbeItemRegistration(int32_t DataType = kProbeDataType);
    ~ProbeItemRegistration();
    ProbeItemRegistration(const ProbeItemRegistration&) = delete;
    ProbeItemRegistration& operator=(const ProbeItemRegistration&) = delete;

private:
    int32_t FDataType;
};

}  // namespace scalink::test
