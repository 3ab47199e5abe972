// A 20000-PLU download through SDK_ExecTask against the emulator, side by side with the floor of the
// protocol on this machine: a bare UDP stop-and-wait loop that sends the same 528-byte packets to
// the same emulated scale and waits for each acknowledgement. Prints both and the ratio.
//
//   bench_plu_transfer [ROWS] [ROUNDS]      (defaults 20000 and 3; the median round is reported)
#include "plu_bench_data.h"
#include "udp_floor.h"

#include "protocol/sttp_frame.h"

#include <scalink/scalink.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scalink::bench::Median;
using scalink::bench::TaskRound;

// The same 528-byte packets the task sends, for the raw loop.
std::vector<scalink::TMyBytes> RawPackets(int rows, int deviceNo)
{
    std::vector<scalink::TMyBytes> packets;
    packets.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        scalink::TMyBytes record(512, 0);
        const uint32_t number = static_cast<uint32_t>(i + 1);
        record[0] = static_cast<uint8_t>(number >> 24);
        record[1] = static_cast<uint8_t>(number >> 16);
        record[2] = static_cast<uint8_t>(number >> 8);
        record[3] = static_cast<uint8_t>(number);
        packets.push_back(scalink::TSttpProtocol::Package(scalink::kSttpSign, deviceNo, 0xD520,
                                                          static_cast<uint16_t>(i), 0, record));
    }
    return packets;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    try {
        scalink::bench::TBenchScale bench(91);
        scalink::sim::TSimScale& scale = *bench.Scale;

        const fs::path dir = fs::temp_directory_path() / ("scalink-bench-transfer-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path file = dir / "plu.txt";
        scalink::bench::WriteGrownPLUFile(file, rows);

        std::vector<double> transfer, whole, raw;
        for (int round = 0; round < rounds; ++round) {
            scale.Store().ClearAll();
            scale.ClearReceived();
            const TaskRound task = scalink::bench::TimeDownload(scale.Addr(), SDK_DT_PLU, file);
            transfer.push_back(task.Transfer);
            whole.push_back(task.Whole);
            scale.Store().ClearAll();
            scale.ClearReceived();
            raw.push_back(scalink::bench::TimeUdpStopAndWait(bench.Address, RawPackets(rows, scale.DeviceNumber())));
        }
        fs::remove_all(dir);
        bench.Simulator.Stop();
        SDK_Finalize();

        const double a = Median(transfer);
        const double b = Median(raw);
        std::printf("PLU download of %d rows, %d rounds side by side, median:\n", rows, rounds);
        std::printf("  (a) SDK_ExecTask, start report to final code  %8.3f s  %9.0f rows/s\n", a, rows / a);
        std::printf("      SDK_ExecTask, call to final code          %8.3f s  (identity and clock requests included)\n",
                    Median(whole));
        std::printf("  (b) bare UDP stop-and-wait, 528-byte packets  %8.3f s  %9.0f rows/s\n", b, rows / b);
        std::printf("  ratio a/b                                     %8.2f\n", a / b);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_plu_transfer: %s\n", e.what());
        return 1;
    }
}
