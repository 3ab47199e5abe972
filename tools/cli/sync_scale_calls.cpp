#include "sync_scale_calls.h"

#include "library_file_calls.h"
#include "temp_file.h"

#include <scalink/scalink.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace scalink::cli {

namespace {

// Shared with the task's thread through the callback's user data.
struct TaskProbe {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<bool>* Confirmed = nullptr;  // rows confirmed by progress reports, when wanted
    bool Progressed = false;
    uint32_t Total = 0;
    bool Ended = false;
    uint32_t LastCode = 0;
    bool HaveCode = false;
    // A count probe's task, stopped from its callback at the first progress report, before the
    // next record is asked for.
    std::atomic<SDK_TASK> StopAtProgress{SDK_NO_TASK};
};

void SDK_CALL OnTask(uint32_t code, uint32_t index, uint32_t total, void* userData)
{
    auto* probe = static_cast<TaskProbe*>(userData);
    std::lock_guard guard(probe->Lock);
    if (code == SDK_PROGRESS) {
        probe->Progressed = true;
        probe->Total = total;
        if (probe->Confirmed && index >= 1 && index <= probe->Confirmed->size()) (*probe->Confirmed)[index - 1] = true;
        const SDK_TASK stop = probe->StopAtProgress.load();
        if (stop != SDK_NO_TASK) SDK_StopTask(stop);
    } else {
        probe->LastCode = code;
        probe->HaveCode = true;
        probe->Total = total;
        // 0 ends a task; an error code may come before the end (a failed clock request), so the
        // end is only certain once the task is waited for.
        if (code == SDK_OK) probe->Ended = true;
    }
    probe->Changed.notify_all();
}

TaskEnd RunTask(uint32_t addr, int32_t procType, int32_t dataType, const std::string& fileName, TaskProbe& probe)
{
    const SDK_TASK task = StartFileTask(addr, procType, dataType, fileName, &OnTask, &probe, std::nullopt);
    if (task == SDK_NO_TASK) return TaskEnd{false, SDK_ERR_NO_DEVICE};
    SDK_WaitForTask(task);
    std::lock_guard guard(probe.Lock);
    // A task that reported nothing has no such action for the data type.
    return TaskEnd{true, probe.HaveCode ? probe.LastCode : static_cast<uint32_t>(SDK_ERR_EXCEPTION)};
}

std::string FieldText(const uint8_t* bytes, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
    return text;
}

}  // namespace

std::optional<ScaleIdentity> AskIdentity(uint32_t addr, int32_t dataType)
{
    TSDKDeviceInfo info{};
    if (!SDK_GetDevicesInfo(addr, &info)) return std::nullopt;
    return ScaleIdentity{FieldText(info.DeviceNo, sizeof info.DeviceNo), FieldText(info.MacAddr, sizeof info.MacAddr),
                         dataType};
}

TaskEnd CountRows(uint32_t addr, int32_t dataType, uint32_t& count)
{
    const TempFile out(".txt");
    TaskProbe probe;
    const SDK_TASK task = StartFileTask(addr, ptUp, dataType, out.Path(), &OnTask, &probe, std::nullopt);
    if (task == SDK_NO_TASK) return TaskEnd{false, SDK_ERR_NO_DEVICE};
    probe.StopAtProgress = task;
    bool counted;
    {
        std::unique_lock lock(probe.Lock);
        // The first record's progress report carries the count; a scale with no rows ends at once.
        probe.Changed.wait(lock, [&] { return probe.Progressed || probe.Ended || probe.HaveCode; });
        counted = probe.Progressed || probe.Ended;
        count = probe.Total;
    }
    if (counted) {
        SDK_StopTask(task);  // already asked to stop, unless the report came before the handle was known
        return TaskEnd{};
    }
    SDK_WaitForTask(task);
    std::lock_guard guard(probe.Lock);
    if (probe.Progressed || probe.Ended) {
        count = probe.Total;
        return TaskEnd{};
    }
    return TaskEnd{true, probe.LastCode};
}

TaskEnd PushFile(uint32_t addr, int32_t dataType, const std::string& fileName, std::vector<bool>& confirmed)
{
    TaskProbe probe;
    probe.Confirmed = &confirmed;
    return RunTask(addr, ptDown, dataType, fileName, probe);
}

TaskEnd DeletePLUs(uint32_t addr, const std::vector<int32_t>& keys, std::vector<int32_t>& gone)
{
    for (const int32_t key : keys) {
        const int32_t result = SDK_DeleteOnePLU(addr, key);
        if (result == -1) return TaskEnd{false, SDK_ERR_NO_DEVICE};
        // A scale that refuses with reason 5 does not hold the PLU: it is gone all the same.
        if (result != SDK_OK && result != SDK_ERR_DEVICE_REASON_5) return TaskEnd{true, static_cast<uint32_t>(result)};
        gone.push_back(key);
    }
    return TaskEnd{};
}

TaskEnd DeleteAll(uint32_t addr, int32_t dataType)
{
    TaskProbe probe;
    return RunTask(addr, ptDel, dataType, std::string(), probe);
}

TaskEnd PullFile(uint32_t addr, int32_t dataType, const std::string& fileName)
{
    TaskProbe probe;
    return RunTask(addr, ptUp, dataType, fileName, probe);
}

}  // namespace scalink::cli
