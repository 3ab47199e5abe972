// A 3 MiB main firmware download through SDK_ExecTask against the emulator, side by side with the
// floor of the protocol on this machine: a bare UDP stop-and-wait loop that sends the same packets
// (size packet, 1024-byte chunks, MD5 packet) to the same emulated scale and waits for each answer.
// Prints both in MB/s and the ratio.
//
//   bench_firmware_transfer [BYTES] [ROUNDS]           in-process emulator (defaults 3 MiB, 3 rounds)
//   bench_firmware_transfer --task-only ADDRESS BYTES  one download to a scalesim program already
//                                                       running at ADDRESS (for the peak RSS of the
//                                                       library alone, measured from outside)
#include "udp_floor.h"

#include "items/md5_text.h"
#include "protocol/sttp_frame.h"
#include "protocol/timeout_params.h"

#include <scalink/scalink.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scalink::TMyBytes;
using namespace scalink::bench;

// Times a main firmware download through the library against the emulated scale, then a plain UDP
// stop-and-wait loop over packets built here, round after round, and prints the median of each.
// main writes generated content to a temporary directory named after this process and builds the
// matching packets once. Before each timed run it clears the scale's store and received log, so
// every round starts from the same state. TaskOnly runs only the library path, against an address
// from the command line, without starting the emulator.
constexpr uint16_t kCmd = 0xDFA1;

// Start report to final code.
double TimeTask(uint32_t addr, const fs::path& file)
{
    // Only the Transfer figure of TimeDownload is kept, so both paths here are compared over the
    // transfer alone.
    return TimeDownload(addr, SDK_DT_FIRMWARE, file).Transfer;
}

// Packets go out in order: a size packet with param 0, one packet per 1024-byte chunk with params
// 1..n, then the MD5 packet with param n+1. For 3 MiB (3145728 bytes) that is 3072 chunks and 3074
// packets.
std::vector<TMyBytes> FirmwarePackets(const TMyBytes& content, int deviceNo)
{
    std::vector<TMyBytes> packets;
    const auto size = static_cast<uint32_t>(content.size());
    // Big-endian size: 3145728 is 0x300000, giving the bytes 00 30 00 00.
    const TMyBytes sizeData{uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    packets.push_back(scalink::TSttpProtocol::Package(scalink::kSttpSign, deviceNo, kCmd, 0, 0, sizeData));
    uint16_t param = 1;
    for (size_t offset = 0; offset < content.size(); offset += 1024, ++param) {
        // The last chunk is short when the size is not a multiple of 1024; for 2500 bytes the
        // chunks are 1024, 1024 and 452.
        const size_t length = std::min<size_t>(1024, content.size() - offset);
        packets.push_back(scalink::TSttpProtocol::Package(scalink::kSttpSign, deviceNo, kCmd, param, 0,
                                                          content.data() + offset,
                                                          static_cast<uint32_t>(length)));
    }
    // The MD5 text is sent as raw characters, and param has already moved one past the last chunk.
    const std::string md5 = scalink::Md5Text(content);
    packets.push_back(scalink::TSttpProtocol::Package(scalink::kSttpSign, deviceNo, kCmd, param, 0,
                                                      TMyBytes(md5.begin(), md5.end())));
    return packets;
}

TMyBytes Content(size_t bytes)
{
    TMyBytes content(bytes);
    // The pattern is deterministic, so every run and round sends identical content.
    for (size_t i = 0; i < bytes; ++i) content[i] = static_cast<uint8_t>((i * 31 + i / 977) & 0xFF);
    return content;
}

fs::path WriteFirmware(const fs::path& dir, const TMyBytes& content)
{
    fs::create_directories(dir);
    const fs::path file = dir / "ZEL_RV2_bench.ZEL";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return file;
}

// Called before SDK_Initialize, so the lowered identity timeout and retry count are already set
// when the task starts.
void ShortIdentityWaits()
{
    scalink::TSDKTimeOutParams timeouts;
    timeouts.GetDeviceTimeOut = 100;
    timeouts.GetDeviceTryCount = 2;
    scalink::SetTimeOutParams(timeouts);
}

int TaskOnly(const std::string& address, size_t bytes)
{
    ShortIdentityWaits();
    SDK_Initialize(0);
    const fs::path dir = fs::temp_directory_path() / ("scalink-bench-fw-" + std::to_string(::getpid()));
    const fs::path file = WriteFirmware(dir, Content(bytes));
    in_addr parsed{};
    ::inet_pton(AF_INET, address.c_str(), &parsed);
    // inet_pton yields network byte order, and ntohl turns it into the host-order address that
    // TimeTask takes.
    const double seconds = TimeTask(ntohl(parsed.s_addr), file);
    fs::remove_all(dir);
    SDK_Finalize();
    std::printf("firmware download of %zu bytes to %s: %.3f s, %.2f MB/s\n", bytes, address.c_str(), seconds,
                bytes / seconds / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc > 3 && std::strcmp(argv[1], "--task-only") == 0) {
            return TaskOnly(argv[2], static_cast<size_t>(std::atoll(argv[3])));
        }
        // A non-numeric BYTES argument parses as 0 through atoll.
        const size_t bytes = argc > 1 ? static_cast<size_t>(std::atoll(argv[1])) : 3145728;
        // Rounds are clamped to at least 1, so Median always has a value.
        const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
        TBenchScale bench(92);
        scalink::sim::TSimScale& scale = *bench.Scale;

        const TMyBytes content = Content(bytes);
        const fs::path dir = fs::temp_directory_path() / ("scalink-bench-fw-" + std::to_string(::getpid()));
        const fs::path file = WriteFirmware(dir, content);
        // The packets are built once, outside the rounds, so the raw figure carries no packing
        // cost. They use the emulated scale's own device number.
        const std::vector<TMyBytes> packets = FirmwarePackets(content, scale.DeviceNumber());

        std::vector<double> task, raw;
        for (int round = 0; round < rounds; ++round) {
            scale.Store().ClearAll();
            scale.ClearReceived();
            task.push_back(TimeTask(scale.Addr(), file));
            scale.Store().ClearAll();
            scale.ClearReceived();
            raw.push_back(TimeUdpStopAndWait(bench.Address, packets));
        }
        fs::remove_all(dir);
        bench.Simulator.Stop();
        SDK_Finalize();

        const double a = Median(task);
        const double b = Median(raw);
        const double mb = static_cast<double>(bytes) / 1e6;
        std::printf("main firmware download of %zu bytes (%zu packets), %d rounds side by side, median:\n",
                    bytes, packets.size(), rounds);
        std::printf("  (a) SDK_ExecTask, start report to final code  %8.3f s  %7.2f MB/s\n", a, mb / a);
        std::printf("  (b) bare UDP stop-and-wait, same packets      %8.3f s  %7.2f MB/s\n", b, mb / b);
        // A ratio above 1 is how much slower the library path is than the bare floor.
        std::printf("  ratio a/b                                     %8.2f\n", a / b);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_firmware_transfer: %s\n", e.what());
        return 1;
    }
}
