// A host program on the public API alone (it builds against any libscalink.so, old or new):
//
//   host_fleet start ADDRESS [ROUNDS]        ms for SDK_GetDevicesInfo and for SDK_ExecTaskA to
//                                            return (median of ROUNDS, default 20)
//   host_fleet push FIRST COUNT FILE [TYPE]  one download task per scale FIRST, FIRST+1, ... all at
//                                            once; wall time, records, and this process's CPU
//                                            (user + system) per record
//   host_fleet pull FIRST COUNT DIR          the same for uploads, one export file per scale in DIR
//   host_fleet floor FIRST COUNT FILE MODE   the floor of a push without the library: FILE's PLU
//                                            data cache (its ready packets) sent stop-and-wait to
//                                            every scale, MODE "threads" (a thread and a blocking
//                                            socket per scale, the library's model) or "epoll" (one
//                                            thread for every socket); the same figures as push
//
// Each prints one line of "key=value" figures; the exit status is 0 only when every task succeeded.
#include <scalink/scalink.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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


// The packets of FILE's PLU data cache, cut apart at their 14-byte headers (data length at bytes 11-12).
std::vector<std::vector<uint8_t>> CachePackets(const std::string& file)
{
    char cache[] = "/tmp/host_fleet_cache_XXXXXX";
    const int fd = ::mkstemp(cache);
    if (fd < 0) return {};
    ::close(fd);
    std::vector<std::vector<uint8_t>> packets;
    if (SDK_GetDataCache(file.c_str(), cache, SDK_DT_PLU) == 1) {
        std::ifstream stream(cache, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        for (size_t at = 0; at + 14 <= bytes.size();) {
            const size_t dataLen = size_t{bytes[at + 11]} << 8 | bytes[at + 12];
            const size_t size = 14 + (dataLen > 0 ? dataLen + 2 : 0);
            if (at + size > bytes.size()) break;
            packets.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
            at += size;
        }
    }
    ::unlink(cache);
    return packets;
}

// A UDP socket connected to address:7001 that gives up a receive after two seconds.
int ScaleSocket(uint32_t address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(7001);
    peer.sin_addr.s_addr = htonl(address);
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Every packet to one scale, each sent once when the answer to the one before has come: the
// records answered.
uint64_t StopAndWait(uint32_t address, const std::vector<std::vector<uint8_t>>& packets)
{
    const int fd = ScaleSocket(address);
    if (fd < 0) return 0;
    uint8_t answer[8192];
    uint64_t answered = 0;
    for (const auto& packet : packets) {
        if (::send(fd, packet.data(), packet.size(), 0) < 0 || ::recv(fd, answer, sizeof answer, 0) < 14) break;
        ++answered;
    }
    ::close(fd);
    return answered;
}

// The same for every scale on one thread: each socket's next packet goes out when its answer is read.
uint64_t StopAndWaitMultiplexed(uint32_t base, int count, const std::vector<std::vector<uint8_t>>& packets)
{
    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    std::vector<int> sockets(static_cast<size_t>(count), -1);
    std::vector<size_t> next(static_cast<size_t>(count), 0);
    int open = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = ScaleSocket(base + static_cast<uint32_t>(i));
        if (fd < 0 || packets.empty()) continue;
        sockets[static_cast<size_t>(i)] = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = static_cast<uint32_t>(i);
        ::epoll_ctl(poller, EPOLL_CTL_ADD, fd, &event);
        ::send(fd, packets[0].data(), packets[0].size(), 0);
        ++open;
    }
    uint8_t answer[8192];
    uint64_t answered = 0;
    epoll_event events[64];
    while (open > 0) {
        const int n = ::epoll_wait(poller, events, 64, 2000);
        if (n <= 0) break;  // two seconds without an answer from any scale
        for (int e = 0; e < n; ++e) {
            const size_t i = events[e].data.u32;
            const int fd = sockets[i];
            if (::recv(fd, answer, sizeof answer, MSG_DONTWAIT) < 14) continue;
            ++answered;
            if (++next[i] < packets.size()) {
                ::send(fd, packets[next[i]].data(), packets[next[i]].size(), 0);
            } else {
                ::epoll_ctl(poller, EPOLL_CTL_DEL, fd, nullptr);
                --open;
            }
        }
    }
    for (const int fd : sockets)
        if (fd >= 0) ::close(fd);
    ::close(poller);
    return answered;
}

int Floor(const char* first, int count, const std::string& file, const std::string& mode)
{
    const uint32_t base = Address(first);
    const std::vector<std::vector<uint8_t>> packets = CachePackets(file);
    if (packets.empty() || (mode != "threads" && mode != "epoll")) {
        std::fprintf(stderr, "no packets from %s, or an unknown mode %s\n", file.c_str(), mode.c_str());
        return 2;
    }
    std::atomic<uint64_t> records{0};
    const double cpu0 = CpuSeconds();
    const auto t0 = Clock::now();
    if (mode == "threads") {
        std::vector<std::thread> scales;
        for (int i = 0; i < count; ++i)
            scales.emplace_back([&, i] { records += StopAndWait(base + static_cast<uint32_t>(i), packets); });
        for (std::thread& t : scales) t.join();
    } else {
        records = StopAndWaitMultiplexed(base, count, packets);
    }
    const double wall = Ms(Clock::now() - t0) / 1000;
    const double cpu = CpuSeconds() - cpu0;
    const uint64_t expected = packets.size() * static_cast<uint64_t>(count);
    std::printf("scales=%d failed=%llu records=%llu wall_s=%.3f cpu_s=%.3f cpu_us_per_record=%.2f\n", count,
                static_cast<unsigned long long>(expected - records), static_cast<unsigned long long>(records.load()),
                wall, cpu, records ? cpu * 1e6 / static_cast<double>(records) : 0.0);
    return records == expected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "start") == 0) return Start(argv[2], argc > 3 ? std::atoi(argv[3]) : 20);
    if (argc >= 5 && (std::strcmp(argv[1], "push") == 0 || std::strcmp(argv[1], "pull") == 0))
        return Fleet(std::strcmp(argv[1], "push") == 0, argv[2], std::atoi(argv[3]), argv[4],
                     argc > 5 ? std::atoi(argv[5]) : SDK_DT_PLU);
    if (argc == 6 && std::strcmp(argv[1], "floor") == 0) return Floor(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
    std::fprintf(stderr, "usage: host_fleet start ADDRESS [ROUNDS] | push FIRST COUNT FILE [TYPE] | pull FIRST COUNT DIR"
                         " | floor FIRST COUNT FILE threads|epoll\n");
    return 2;
}
