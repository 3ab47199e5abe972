// A PLU download through scalink.dll, side by side with the floor of the protocol on the same
// Windows (or Wine) machine: a bare Winsock stop-and-wait loop that sends the very packets of the
// PLU data cache (SDK_GetDataCacheW: what a download sends) to the same scale, one at a time, and
// waits for each answer. Prints the medians of the rounds and their ratio.
//
//   bench_wine_download ADDRESS [ROWS] [ROUNDS] [ONLY]     (defaults 20000 and 5)
//
// ONLY (dll, blocking or non-blocking) runs that side alone, for counting what it costs (strace -c).
//
// The scale is an emulator started by bench/run_windows_bench.sh with device number 0, so that the
// cache's packets (device number 0) are exactly the ones the task sends.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "plu_bench_data.h"
#include "task_timing.h"

#include <scalink/scalink.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Packet = std::vector<uint8_t>;

// The cache file cut into its packets: 14 header bytes, then DataLen data bytes and a 2-byte CRC.
std::vector<Packet> CachePackets(const fs::path& cache)
{
    std::ifstream in(cache, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Packet> packets;
    for (size_t pos = 0; pos + 14 <= bytes.size();) {
        const size_t dataLen = static_cast<size_t>(bytes[pos + 11]) << 8 | bytes[pos + 12];
        const size_t size = dataLen ? dataLen + 16 : 14;
        if (pos + size > bytes.size()) throw std::runtime_error("the data cache ends inside a packet");
        packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                             bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
    }
    if (packets.empty()) throw std::runtime_error("the data cache is empty");
    return packets;
}

// Seconds for sending every packet to the scale's port 7001 and receiving an answer to each, over one
// connected socket, blocking or not: send, select for the answer, recv. (Which of the two is faster
// depends on the Winsock at hand; under Wine it is not always the blocking one.)
double TimeWinsockStopAndWait(const std::string& address, const std::vector<Packet>& packets, bool nonBlocking)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket");
    u_long on = nonBlocking ? 1 : 0;
    if (ioctlsocket(s, FIONBIO, &on) != 0) throw std::runtime_error("ioctlsocket");
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(7001);
    inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) throw std::runtime_error("connect");
    char answer[8192];
    const auto start = std::chrono::steady_clock::now();
    for (const Packet& packet : packets) {
        if (send(s, reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), 0) !=
            static_cast<int>(packet.size()))
            throw std::runtime_error("send");
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval limit{2, 0};
        if (select(0, &readable, nullptr, nullptr, &limit) != 1 || recv(s, answer, sizeof answer, 0) < 14)
            throw std::runtime_error("the scale stopped answering");
    }
    const double seconds = scalink::bench::Seconds(std::chrono::steady_clock::now() - start);
    closesocket(s);
    return seconds;
}

uint32_t ParseAddress(const std::string& text)
{
    in_addr addr{};
    if (inet_pton(AF_INET, text.c_str(), &addr) != 1) throw std::runtime_error("not an IPv4 address: " + text);
    return ntohl(addr.s_addr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_wine_download ADDRESS [ROWS] [ROUNDS]\n");
        return 2;
    }
    const std::string address = argv[1];
    const int rows = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string only = argc > 4 ? argv[4] : "";
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
    try {
        const uint32_t addr = ParseAddress(address);
        const fs::path plu = "bench-plu.txt";
        const fs::path cache = "bench-plu.cache";
        scalink::bench::WriteGrownPLUFile(plu, rows);
        if (SDK_GetDataCacheW(plu.u16string().c_str(), cache.u16string().c_str(), SDK_DT_PLU) != 1)
            throw std::runtime_error("SDK_GetDataCacheW failed");
        const std::vector<Packet> packets = CachePackets(cache);

        if (!only.empty()) {
            for (int round = 0; round < rounds; ++round) {
                const double seconds = only == "dll"        ? scalink::bench::TimeDownload(addr, SDK_DT_PLU, plu).Transfer
                                       : only == "blocking" ? TimeWinsockStopAndWait(address, packets, false)
                                                            : TimeWinsockStopAndWait(address, packets, true);
                std::printf("  round %d: %s %.3f s\n", round + 1, only.c_str(), seconds);
            }
            SDK_Finalize();
            return 0;
        }
        std::vector<double> transfer, whole, blocking, nonBlocking;
        for (int round = 0; round < rounds; ++round) {
            const scalink::bench::TaskRound task = scalink::bench::TimeDownload(addr, SDK_DT_PLU, plu);
            transfer.push_back(task.Transfer);
            whole.push_back(task.Whole);
            blocking.push_back(TimeWinsockStopAndWait(address, packets, false));
            nonBlocking.push_back(TimeWinsockStopAndWait(address, packets, true));
            std::printf("  round %d: dll %.3f s, winsock blocking %.3f s, non-blocking %.3f s\n", round + 1,
                        task.Transfer, blocking.back(), nonBlocking.back());
            std::fflush(stdout);
        }
        SDK_Finalize();
        fs::remove(plu);
        fs::remove(cache);

        // The machine is shared: a round can be several times slower for others' work. The medians
        // and the best rounds are both printed; on a quiet machine they agree.
        using scalink::bench::Median;
        const auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
        const double a = Median(transfer), b1 = Median(blocking), b2 = Median(nonBlocking);
        const double b = std::min(b1, b2);  // the floor: the faster of the two bare loops
        const double bestB = std::min(best(blocking), best(nonBlocking));
        std::printf("PLU download of %d rows (%zu packets), %d rounds side by side:   median    (rows/s)    best\n",
                    rows, packets.size(), rounds);
        const auto line = [rows, &best](const char* what, double median, const std::vector<double>& all) {
            std::printf("  %-62s %7.3f s %9.0f %7.3f s\n", what, median, rows / median, best(all));
        };
        line("(a) scalink.dll, start report to final code", a, transfer);
        line("    scalink.dll, call to final code (identity, clock included)", Median(whole), whole);
        line("(b) bare Winsock stop-and-wait, same packets, blocking socket", b1, blocking);
        line("    bare Winsock stop-and-wait, same packets, non-blocking", b2, nonBlocking);
        std::printf("  ratio a/b (b: the faster bare loop)   median %.2f   best %.2f\n", a / b, best(transfer) / bestB);
        WSACleanup();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_wine_download: %s\n", e.what());
        return 1;
    }
}
