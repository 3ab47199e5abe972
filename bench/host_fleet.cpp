// A host program on the public API alone (it builds against any libscalink.so, old or new):
//
//   host_fleet start ADDRESS [ROUNDS]        ms for SDK_GetDevicesInfo and for SDK_ExecTaskA to
//                                            return (median of ROUNDS, default 20)
//   host_fleet push FIRST COUNT FILE [TYPE]  one download task per scale FIRST, FIRST+1, ... all at
//                                            once; wall time, records, and this process's CPU
//                                            (user + system) per record
//   host_fleet pull FIRST COUNT DIR          the same for uploads, one export file per scale in DIR
//
// Each prints one line of "key=value" figures; the exit status is 0 only when every task succeeded.
#include <scalink/scalink.h>

#include <arpa/inet.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

uint32_t Address(const char* text)
{
    in_addr addr{};
    if (inet_pton(AF_INET, text, &addr) != 1) {
        std::fprintf(stderr, "not an address: %s\n", text);
        std::exit(2);
    }
    return ntohl(addr.s_addr);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TaskEnd {
    std::atomic<uint32_t> LastCode{1};
    std::atomic<uint32_t> Records{0};
    static void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t, void* userData)
    {
        auto* self = static_cast<TaskEnd*>(userData);
        if (code == SDK_PROGRESS) return;
        self->LastCode = code;
        self->Records = index;
    }
};

void SDK_CALL Ignore(uint32_t, uint32_t, uint32_t, void*) {}

int Start(const char* address, int rounds)
{
    const uint32_t addr = Address(address);
    std::vector<double> info, task;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        TSDKDeviceInfo device{};
        if (!SDK_GetDevicesInfo(addr, &device)) return 1;
        info.push_back(Ms(Clock::now() - t0));
        // A PLU delete (one exchange): the time until the task's handle is back is what is timed.
        t0 = Clock::now();
        const SDK_TASK handle = SDK_ExecTaskA(addr, ptDel, SDK_DT_PLU, "", &Ignore, nullptr);
        task.push_back(Ms(Clock::now() - t0));
        if (handle == SDK_NO_TASK) return 1;
        SDK_WaitForTask(handle);
    }
    std::sort(info.begin(), info.end());
    std::sort(task.begin(), task.end());
    std::printf("info_ms=%.3f exec_task_ms=%.3f\n", info[info.size() / 2], task[task.size() / 2]);
    return 0;
}

int Fleet(bool push, const char* first, int count, const std::string& file, int32_t dataType)
{
    const uint32_t base = Address(first);
    std::vector<TaskEnd> ends(static_cast<size_t>(count));
    std::vector<std::thread> starters;
    const double cpu0 = CpuSeconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) {
        starters.emplace_back([&, i] {
            const uint32_t addr = base + static_cast<uint32_t>(i);
            std::string name = file;
            if (!push) {
                char text[32];
                std::snprintf(text, sizeof text, "/%u.%u.%u.%u.txt", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255,
                              addr & 255);
                name += text;
            }
            const SDK_TASK task = SDK_ExecTaskA(addr, push ? ptDown : ptUp, dataType, name.c_str(),
                                                &TaskEnd::OnProgress, &ends[static_cast<size_t>(i)]);
            if (task != SDK_NO_TASK) SDK_WaitForTask(task);
        });
    }
    for (std::thread& t : starters) t.join();
    const double wall = Ms(Clock::now() - t0) / 1000;
    const double cpu = CpuSeconds() - cpu0;
    uint64_t records = 0;
    int failed = 0;
    for (const TaskEnd& end : ends) {
        records += end.Records;
        failed += end.LastCode != SDK_OK;
    }
    std::printf("scales=%d failed=%d records=%llu wall_s=%.3f cpu_s=%.3f cpu_us_per_record=%.2f\n", count, failed,
                static_cast<unsigned long long>(records), wall, cpu, records ? cpu * 1e6 / records : 0.0);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "start") == 0) return Start(argv[2], argc > 3 ? std::atoi(argv[3]) : 20);
    if (argc >= 5 && (std::strcmp(argv[1], "push") == 0 || std::strcmp(argv[1], "pull") == 0))
        return Fleet(std::strcmp(argv[1], "push") == 0, argv[2], std::atoi(argv[3]), argv[4],
                     argc > 5 ? std::atoi(argv[5]) : SDK_DT_PLU);
    std::fprintf(stderr, "usage: host_fleet start ADDRESS [ROUNDS] | push FIRST COUNT FILE [TYPE] | pull FIRST COUNT DIR\n");
    return 2;
}
