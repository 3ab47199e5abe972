// A whole label pushed to the emulator (label format, background picture and label file: three tasks
// through SDK_ExecTask) side by side with the floor of the protocol on this machine: a bare UDP
// stop-and-wait loop that sends the very same packets (taken from the label data caches) to the same
// emulated scale and waits for each acknowledgement. Prints both and the ratio.
//
//   bench_label_push [ROUNDS]      (default 5; the median round is reported)
#include "label_bench_data.h"
#include "udp_floor.h"

#include "protocol/sttp_frame.h"

#include <scalink/scalink.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times a whole label push, made of format, background and label file, as three tasks run one
// after another. The same packets, cut from the three label data caches, are then sent in a bare
// UDP stop-and-wait loop. Each round clears the scale's store and received log before both runs.
// PartTiming collects one task's start, end and final code from the progress callback. TimePush
// sums these per part, and main prints the medians.
constexpr int32_t kLabelTypes[] = {SDK_DT_LABEL, SDK_DT_LABEL_BACKGROUND, SDK_DT_LABEL_FILE};

using scalink::bench::Median;
using scalink::bench::Seconds;

// Written from the library's progress callback and read by the caller after the wait, hence the
// mutex.
struct PartTiming {
    std::mutex Lock;
    Clock::time_point Start{}, End{};
    uint32_t FinalCode = 1;

    // Start is stamped at the first progress report (index 0). Any code other than SDK_PROGRESS
    // ends the part and records that code.
    static void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t, void* userData)
    {
        auto* self = static_cast<PartTiming*>(userData);
        std::lock_guard guard(self->Lock);
        if (code == SDK_PROGRESS && index == 0) self->Start = Clock::now();
        if (code != SDK_PROGRESS) {
            self->End = Clock::now();
            self->FinalCode = code;
        }
    }
};

struct PushRound {
    double Transfer = 0;  // the three parts, each from its start report to its final code
    double Whole = 0;     // first call to last final code (identity requests included)
};

// Transfer adds up each part's start-to-end span, for example 0.01 + 0.02 + 0.03 = 0.06 s. Whole
// is overwritten per part and ends as the last part's end minus the first call.
PushRound TimePush(uint32_t addr, const fs::path& file)
{
    PushRound round;
    const Clock::time_point called = Clock::now();
    for (int32_t type : kLabelTypes) {
        PartTiming timing;
        const SDK_TASK task = SDK_ExecTask(addr, ptDown, type, file.u16string().c_str(), &PartTiming::OnProgress, &timing);
        if (task == SDK_NO_TASK) throw std::runtime_error("the emulated scale did not answer");
        // Waiting before reading matters, because timing lives on this stack frame and the
        // callback writes into it until the task ends.
        SDK_WaitForTask(task);
        std::lock_guard guard(timing.Lock);
        // One failed part aborts the whole run through main's catch.
        if (timing.FinalCode != SDK_OK) throw std::runtime_error(std::string("push failed: ") + SDK_CodeText(timing.FinalCode));
        round.Transfer += Seconds(timing.End - timing.Start);
        round.Whole = Seconds(timing.End - called);
    }
    return round;
}

// The packets of the three label data caches, one frame each.
std::vector<scalink::TMyBytes> PushPackets(const fs::path& file, const fs::path& dir)
{
    std::vector<scalink::TMyBytes> packets;
    for (int32_t type : kLabelTypes) {
        const fs::path cache = dir / ("cache-" + std::to_string(type));
        if (SDK_GetDataCacheW(file.u16string().c_str(), cache.u16string().c_str(), type) != 1)
            throw std::runtime_error("no data cache");
        std::ifstream in(cache, std::ios::binary);
        const scalink::TMyBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Frames are cut while a full header remains. Each frame's length is 16 plus the header's
        // DataLen, and a truncated tail is clamped to the end of the buffer.
        for (size_t at = 0; at + scalink::kSttpHeaderSize <= bytes.size();) {
            const scalink::TMyBytes head(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + scalink::kSttpHeaderSize));
            const size_t length = 16 + scalink::TSttpProtocol::GetHeadInfo(head).DataLen;
            packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + length, bytes.size())));
            at += length;
        }
    }
    return packets;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    try {
        scalink::bench::TBenchScale bench(92);
        scalink::sim::TSimScale& scale = *bench.Scale;

        const fs::path dir = fs::temp_directory_path() / ("scalink-bench-label-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path file = dir / "label.txt";
        scalink::bench::WriteBenchLabel(file);
        // The caches are built once before the rounds, so the raw loop times sending only.
        const std::vector<scalink::TMyBytes> packets = PushPackets(file, dir);

        std::vector<double> transfer, whole, raw;
        for (int round = 0; round < rounds; ++round) {
            scale.Store().ClearAll();
            scale.ClearReceived();
            const PushRound push = TimePush(scale.Addr(), file);
            transfer.push_back(push.Transfer);
            whole.push_back(push.Whole);
            scale.Store().ClearAll();
            scale.ClearReceived();
            raw.push_back(scalink::bench::TimeUdpStopAndWait(bench.Address, packets));
        }
        fs::remove_all(dir);
        bench.Simulator.Stop();
        SDK_Finalize();

        // Each median is taken on its own, so a and b can come from different rounds.
        const double a = Median(transfer), b = Median(raw);
        std::printf("label push (80 x 60 mm, 50 background rows: format, background, label file = %zu packets), "
                    "%d rounds side by side, median:\n",
                    packets.size(), rounds);
        // Both rates divide by the packet count taken from the caches.
        std::printf("  (a) three SDK_ExecTask tasks, start reports to final codes  %8.4f s  %8.0f packets/s\n", a,
                    static_cast<double>(packets.size()) / a);
        std::printf("      the same, first call to last final code              %8.4f s  (identity requests and "
                    "background painting included)\n",
                    Median(whole));
        std::printf("  (b) bare UDP stop-and-wait, the same packets             %8.4f s  %8.0f packets/s\n", b,
                    static_cast<double>(packets.size()) / b);
        std::printf("  ratio a/b                                                %8.2f\n", a / b);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_label_push: %s\n", e.what());
        return 1;
    }
}
