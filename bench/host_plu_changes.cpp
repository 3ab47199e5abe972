// A host program on the public API alone: the changes of a PLU file sent by hand, the way a host
// without scalink sync would send them, as the yardstick of the sync benchmark (run_sync_bench.sh).
//
//   host_plu_changes ADDRESS FILE [NUMBERS]   one download task of FILE, then SDK_DeleteOnePLU for
//                                             each PLU number in NUMBERS (one a line)
//
// Prints "seconds=S rows=R deleted=D"; the exit status is 0 only when everything succeeded.
#include <scalink/scalink.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::mutex Lock;
    uint32_t Code = SDK_ERR_EXCEPTION;
    uint32_t Rows = 0;
};

void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t, void* userData)
{
    auto* outcome = static_cast<Outcome*>(userData);
    std::lock_guard guard(outcome->Lock);
    if (code == SDK_PROGRESS) {
        outcome->Rows = index;
    } else {
        outcome->Code = code;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    in_addr address{};
    if (argc < 3 || inet_pton(AF_INET, argv[1], &address) != 1) {
        std::fprintf(stderr, "usage: host_plu_changes ADDRESS FILE [NUMBERS]\n");
        return 2;
    }
    const uint32_t addr = ntohl(address.s_addr);
    std::vector<int32_t> numbers;
    if (argc > 3) {
        std::ifstream list(argv[3]);
        for (long long number; list >> number;) numbers.push_back(static_cast<int32_t>(number));
    }
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome;
    const SDK_TASK task = SDK_ExecTaskA(addr, ptDown, SDK_DT_PLU, argv[2], &OnProgress, &outcome);
    if (task == SDK_NO_TASK) {
        std::fprintf(stderr, "no scale answered at %s\n", argv[1]);
        return 1;
    }
    SDK_WaitForTask(task);
    int status = outcome.Code == SDK_OK ? 0 : 3;
    size_t deleted = 0;
    for (const int32_t number : numbers) {
        if (SDK_DeleteOnePLU(addr, number) != SDK_OK) {
            status = 3;
            break;
        }
        ++deleted;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seconds=%.3f rows=%u deleted=%zu\n", seconds, outcome.Rows, deleted);
    SDK_Finalize();
    return status;
}
