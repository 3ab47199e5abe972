// A download through SDK_ExecTask timed by its reports, and the median of the rounds: shared by the
// Linux benchmarks and the Windows one (which reaches the library through scalink.dll).
#pragma once

#include <scalink/scalink.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace scalink::bench {

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct TaskRound {
    double Transfer;  // start report to final report
    double Whole;     // SDK_ExecTask call to final report (identity and clock requests included)
};

// A download of File to the scale at Addr; std::runtime_error unless it ends with code 0.
inline TaskRound TimeDownload(uint32_t Addr, int32_t DataType, const std::filesystem::path& File)
{
    using Clock = std::chrono::steady_clock;
    struct Timing {
        std::mutex Lock;
        Clock::time_point Start{};
        Clock::time_point End{};
        uint32_t FinalCode = 1;

        static void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t, void* userData)
        {
            auto* self = static_cast<Timing*>(userData);
            std::lock_guard guard(self->Lock);
            if (code == SDK_PROGRESS && index == 0) self->Start = Clock::now();
            if (code != SDK_PROGRESS) {
                self->End = Clock::now();
                self->FinalCode = code;
            }
        }
    } timing;
    const Clock::time_point called = Clock::now();
    const SDK_TASK task =
        SDK_ExecTask(Addr, ptDown, DataType, File.u16string().c_str(), &Timing::OnProgress, &timing);
    if (task == SDK_NO_TASK) throw std::runtime_error("the emulated scale did not answer");
    SDK_WaitForTask(task);
    std::lock_guard guard(timing.Lock);
    if (timing.FinalCode != SDK_OK)
        throw std::runtime_error("download failed: " + std::string(SDK_CodeText(timing.FinalCode)));
    return TaskRound{Seconds(timing.End - timing.Start), Seconds(timing.End - called)};
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace scalink::bench
