// The emulator's own layers: faults from text, the fault rules, handler registration, the record
// count from the store.
#include "protocol/net_socket.h"
#include "protocol/sttp_discovery.h"
#include "protocol/sttp_frame.h"
#include "protocol/tcp_client.h"
#include "protocol/udp_client.h"
#include "support/ip_address.h"
#include "support/packed.h"
#include "support/child_process.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "tools/scalesim/fault_layer.h"
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/sim_identity.h"

#include <gtest/gtest.h>
#include <scalink/scalink.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <random>
#include <set>
#include <thread>

namespace scalink::sim {
namespace {

constexpr uint16_t kCmdEcho = 0x4321;
constexpr int kWait = 200;

// Registered the way item files register their commands: answers with the request's data.
std::vector<TMyBytes> HandleEcho(TSimScale& scale, const TSimRequest& request)
{
    return {scale.Reply(request, kCmdEcho, request.Data)};
}
SCALESIM_HANDLER(kCmdEcho, HandleEcho);
// Offsets 10 and 12 count no real data kind, so no item's slot takes them over.
SCALESIM_COUNT_SLOT(10, 1234);
SCALESIM_COUNT_SLOT(12, 5678);

TMyBytes Request(uint16_t cmd, uint16_t param, const TMyBytes& data = {})
{
    return TSttpProtocol::Package(kSttpSign, 0, cmd, param, 0, data);
}

TEST(SimFaultText, Parse)
{
    struct Case {
        const char* text;
        bool ok;
        TSimFaultKind kind;
        TSimFaultSide side;
        int value;
        std::optional<uint16_t> cmd;
        int skip, times;
    };
    const auto A = TSimFaultSide::Answer;
    const auto R = TSimFaultSide::Request;
    const Case cases[] = {
        {"drop", true, TSimFaultKind::Drop, A, 0, std::nullopt, 0, -1},
        {"silence", true, TSimFaultKind::Drop, R, 0, std::nullopt, 0, -1},
        {"delay=250,cmd=0x6551,skip=1,times=2", true, TSimFaultKind::Delay, A, 250, 0x6551, 1, 2},
        {"error=3,cmd=54584", true, TSimFaultKind::ErrorAnswer, R, 3, 54584, 0, -1},
        {"short=255", true, TSimFaultKind::ShortData, A, 255, std::nullopt, 0, -1},
        {"bad-flag,times=1", true, TSimFaultKind::PatchData, A, 0, 0x6551, 0, 1},
        {"stale-param,request", true, TSimFaultKind::StaleParam, R, 0, std::nullopt, 0, -1},
        {"patch=3:ff00", true, TSimFaultKind::PatchData, A, 3, std::nullopt, 0, -1},
        {"", false, {}, A, 0, {}, 0, 0},
        {"explode", false, {}, A, 0, {}, 0, 0},
        {"delay", false, {}, A, 0, {}, 0, 0},
        {"delay=x", false, {}, A, 0, {}, 0, 0},
        {"drop,cmd=", false, {}, A, 0, {}, 0, 0},
        {"drop,colour=1", false, {}, A, 0, {}, 0, 0},
        {"patch=3:f", false, {}, A, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto fault = ParseFault(c.text, &error);
        ASSERT_EQ(fault.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(fault->Kind, c.kind) << c.text;
        EXPECT_EQ(fault->Side, c.side) << c.text;
        EXPECT_EQ(fault->Value, c.value) << c.text;
        EXPECT_EQ(fault->Cmd, c.cmd) << c.text;
        EXPECT_EQ(fault->Skip, c.skip) << c.text;
        EXPECT_EQ(fault->Times, c.times) << c.text;
    }
    EXPECT_EQ(ParseFault("patch=3:ff00")->Bytes, (TMyBytes{0xFF, 0x00}));
}

// Random network faults: each kind its own rule, the options and a side option for every one of them;
// loss without a side acts on requests and answers alike.
TEST(SimFaultText, NetworkFaults)
{
    const auto faults = ParseFaults("loss=0.25,dup=0.5,delay=2,cmd=0xD520");
    ASSERT_TRUE(faults.has_value());
    ASSERT_EQ(faults->size(), 4u);
    EXPECT_EQ((*faults)[0].Kind, TSimFaultKind::Drop);
    EXPECT_EQ((*faults)[0].Side, TSimFaultSide::Request);
    EXPECT_EQ((*faults)[1].Side, TSimFaultSide::Answer);
    EXPECT_DOUBLE_EQ((*faults)[1].Chance, 0.25);
    EXPECT_EQ((*faults)[2].Kind, TSimFaultKind::Duplicate);
    EXPECT_DOUBLE_EQ((*faults)[2].Chance, 0.5);
    EXPECT_EQ((*faults)[3].Kind, TSimFaultKind::Delay);
    EXPECT_EQ((*faults)[3].Value, 2);
    for (const TSimFault& f : *faults) EXPECT_EQ(f.Cmd, std::optional<uint16_t>(0xD520));

    const auto answersOnly = ParseFaults("loss=0.1,answer");
    ASSERT_EQ(answersOnly->size(), 1u);
    EXPECT_EQ((*answersOnly)[0].Side, TSimFaultSide::Answer);
    // A lone delay keeps its old meaning and options.
    const auto delay = ParseFaults("delay=300,cmd=0x6551,times=1");
    ASSERT_EQ(delay->size(), 1u);
    EXPECT_EQ(delay->front().Times, 1);
    EXPECT_DOUBLE_EQ(ParseFault("drop,chance=0.5")->Chance, 0.5);

    for (const char* bad : {"loss", "loss=1.5", "loss=-0.1", "loss=x", "dup=2", "loss=0.1,delay=-3", "loss=0.1,colour=1",
                            "drop,chance=2"}) {
        std::string error;
        EXPECT_FALSE(ParseFaults(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The same seed gives the same losses whatever else happens; another seed gives others. The share
// of frames lost follows the chance.
TEST(SimFaultLayer, SeededChanceRepeats)
{
    const auto decisions = [](uint64_t seed) {
        TSimFaultLayer layer;
        layer.Add(TSimFault::Loss(0.3, TSimFaultSide::Answer));
        layer.Seed(seed);
        std::vector<bool> lost;
        TMyBytes frame{1, 2, 3};
        for (int i = 0; i < 2000; ++i) lost.push_back(layer.Apply(TSimFaultSide::Answer, 1, 0, frame).Dropped);
        return lost;
    };
    const std::vector<bool> first = decisions(42);
    EXPECT_EQ(decisions(42), first);
    EXPECT_NE(decisions(43), first);
    const auto count = std::count(first.begin(), first.end(), true);
    EXPECT_GT(count, 450);
    EXPECT_LT(count, 750);
}

class SimScale : public ::testing::Test {
protected:
    void SetUp() override { test::UseShortTimeOuts(); }
    test::TestScales scales_{1};
    TSDKUDPClientClass client_{scales_.Address16(0), 7001};
};

TEST_F(SimScale, AnswersAndRecordsEveryFrame)
{
    const TMyBytes request = Request(kCmdEcho, 77, {1, 2, 3});
    const TMyBytes answer = client_.GetData(request, kWait, 1);
    EXPECT_EQ(answer, TSttpProtocol::Package(kSttpSign, scales_[0].DeviceNumber(), kCmdEcho, 77, 0, TMyBytes{1, 2, 3}));

    // Invalid frames and unknown commands are recorded and get no answer.
    TMyBytes badCrc = request;
    badCrc.back() ^= 1;
    EXPECT_TRUE(client_.GetData(badCrc, kWait, 1).empty());
    EXPECT_TRUE(client_.GetData(Request(0x0BAD, 0), kWait, 1).empty());
    EXPECT_TRUE(client_.GetData(TMyBytes{1, 2, 3}, kWait, 1).empty());

    EXPECT_TRUE(scales_[0].WaitForReceived(4, 1000));  // frames without an answer are recorded too
    const auto received = scales_[0].Received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].Frame, request);
    EXPECT_EQ(received[1].Frame, badCrc);
    EXPECT_EQ(received[3].Frame, (TMyBytes{1, 2, 3}));
    EXPECT_EQ(received[0].PeerAddr, "127.0.0.1");

    // A per-scale handler overrides the shared one, and removing it restores the shared one.
    scales_[0].SetHandler(kCmdEcho, [](TSimScale& s, const TSimRequest& r) { return std::vector<TMyBytes>{s.Success(r)}; });
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(client_.GetData(request, kWait, 1)).CMD, kCmdSuccess);
    scales_[0].SetHandler(kCmdEcho, {});
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(client_.GetData(request, kWait, 1)).CMD, kCmdEcho);
}

TEST_F(SimScale, FaultRules)
{
    // Skip one matching answer, then give two stale Params; other commands are untouched.
    TSimFault stale = TSimFault::StaleParam(kCmdEcho);
    stale.Skip = 1;
    stale.Times = 2;
    scales_[0].Faults().Add(stale);
    const uint16_t expectedParams[] = {10, 9, 9, 10};
    for (uint16_t expected : expectedParams)
        EXPECT_EQ(TSttpProtocol::GetHeadInfo(client_.GetData(Request(kCmdEcho, 10), kWait, 1)).Param, expected);

    // An error answer refuses the request: reason byte, the request's Param, nothing handled.
    scales_[0].Faults().Clear();
    TSimFault refuse = TSimFault::Error(3, kCmdEcho);
    refuse.Param = 5;
    scales_[0].Faults().Add(refuse);
    const TMyBytes refused = client_.GetData(Request(kCmdEcho, 5, {9}), kWait, 1);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(refused).CMD, kCmdError);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(refused).Param, 5);
    EXPECT_EQ(TSttpProtocol::GetData(refused), TMyBytes{3});
    EXPECT_TRUE(TSttpProtocol::CheckPackage(refused));
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(client_.GetData(Request(kCmdEcho, 6), kWait, 1)).CMD, kCmdEcho);

    // Answer-side error replaces what the handler said; then one answer is lost. All matching rules
    // act on a frame, so the drop lets the first answer pass.
    scales_[0].Faults().Clear();
    TSimFault replace = TSimFault::Error(11);
    replace.Side = TSimFaultSide::Answer;
    replace.Times = 1;
    scales_[0].Faults().Add(replace);
    TSimFault drop = TSimFault::Drop(kCmdEcho, 1);
    drop.Skip = 1;
    scales_[0].Faults().Add(drop);
    EXPECT_EQ(TSttpProtocol::GetData(client_.GetData(Request(kCmdEcho, 1), kWait, 1)), TMyBytes{11});
    EXPECT_TRUE(client_.GetData(Request(kCmdEcho, 1), kWait, 1).empty());
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(client_.GetData(Request(kCmdEcho, 1), kWait, 1)).CMD, kCmdEcho);

    // Patch keeps the frame valid; corrupt and truncate do not.
    scales_[0].Faults().Clear();
    TSimFault patch;
    patch.Kind = TSimFaultKind::PatchData;
    patch.Value = 1;
    patch.Bytes = {0xAA, 0xBB};
    patch.Times = 1;
    scales_[0].Faults().Add(patch);
    const TMyBytes patched = client_.GetData(Request(kCmdEcho, 1, {1, 2, 3, 4}), kWait, 1);
    EXPECT_EQ(TSttpProtocol::GetData(patched), (TMyBytes{1, 0xAA, 0xBB, 4}));
    EXPECT_TRUE(TSttpProtocol::CheckPackage(patched));
    scales_[0].Faults().Add(TSimFault::Truncate(10));
    EXPECT_EQ(client_.GetData(Request(kCmdEcho, 1, {1, 2, 3, 4}), kWait, 1).size(), 10u);
}

// A duplicated answer arrives twice; a duplicated request is handled twice.
TEST_F(SimScale, DuplicatedFrames)
{
    TSDKUDPClientClass section(AddrToText(scales_.SectionAddr()), 7001);
    for (TSimFaultSide side : {TSimFaultSide::Answer, TSimFaultSide::Request}) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(TSimFault::Duplicate(1.0, side));
        const TBytesPackDynArray answers = section.GetDatas(Request(kCmdEcho, 3, {7}), kWait);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].Data, answers[1].Data);
        EXPECT_EQ(TSttpProtocol::GetData(answers[1].Data), TMyBytes{7});
    }
}

TEST_F(SimScale, RecordCountFromTheStore)
{
    for (uint32_t key = 0; key < 3; ++key) scales_[0].Store().Put(1234, key, TMyBytes{1});
    scales_[0].Store().Put(5678, 0x10000, TMyBytes{});
    scales_[0].Store().Put(999, 1, TMyBytes{});  // no slot: not counted

    const TMyBytes answer = client_.GetData(Request(kCmdRecordCount, 0), kWait, 1);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(answer).CMD, kCmdRecordCount);
    TMyBytes expected(20, 0);
    expected[11] = 3;
    expected[13] = 1;
    EXPECT_EQ(TSttpProtocol::GetData(answer), expected);

    EXPECT_TRUE(scales_[0].Store().Erase(1234, 1));
    EXPECT_FALSE(scales_[0].Store().Erase(1234, 1));
    EXPECT_EQ(scales_[0].Store().Count(1234), 2u);
    EXPECT_EQ(scales_[0].Store().Get(1234, 2), TMyBytes{1});
    EXPECT_FALSE(scales_[0].Store().Get(1234, 1).has_value());
}

TEST(SimScaleSetup, AddressInUseIsReported)
{
    test::TestScales scales(1);
    TSimulator second;
    TSimScaleConfig config;
    config.Address = scales.Address(0);
    EXPECT_THROW(second.AddScale(config), std::runtime_error);
    EXPECT_FALSE(second.ServeSection(AddrToText8(scales.SectionAddr())));
    config.Address = "300.1.1.1";
    EXPECT_THROW(second.AddScale(config), std::runtime_error);
}

// Scales that share an event loop: a request held in a delay holds up its own scale and no other.
TEST(SimSharedLoop, ADelayHoldsUpItsOwnScaleAlone)
{
    TSimulator simulator({}, /*sharedLoops=*/1);
    std::mt19937 random(std::random_device{}());
    TSimScale* slow = nullptr;
    TSimScale* fast = nullptr;
    // One address, two ports: on Windows 127.0.0.1, the one loopback address Wine binds as asked.
    for (int attempt = 0; attempt < 50 && !fast; ++attempt) {
        TSimScaleConfig config;
        config.ListenBroadcast = false;
#ifdef _WIN32
        config.Address = "127.0.0.1";
#else
        std::uniform_int_distribution<uint32_t> octet(1, 254);
        config.Address = AddrToText8((127u << 24) | (octet(random) << 16) | (octet(random) << 8) | 1);
#endif
        config.UdpPort = static_cast<uint16_t>(21000 + 4 * (random() % 2500));
        config.TcpPort = static_cast<uint16_t>(config.UdpPort + 1);
        try {
            slow = &simulator.AddScale(config);
            config.UdpPort = static_cast<uint16_t>(config.UdpPort + 2);
            config.TcpPort = static_cast<uint16_t>(config.TcpPort + 2);
            fast = &simulator.AddScale(config);
        } catch (const std::runtime_error&) {
            continue;  // taken by another process
        }
    }
    ASSERT_NE(fast, nullptr);
    slow->Faults().Add(TSimFault::Delay(1500, kCmdEcho));

    TSDKUDPClientClass toSlow(AddrToText(slow->Addr()), slow->UdpPort());
    TSDKUDPClientClass toFast(AddrToText(fast->Addr()), fast->UdpPort());
    auto held = std::async(std::launch::async, [&] { return toSlow.GetData(Request(kCmdEcho, 1), 5000, 1); });
    ASSERT_TRUE(slow->WaitForReceived(1, 2000));
    // Well inside the other scale's delay.
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(toFast.GetData(Request(kCmdEcho, 2), 1000, 1)).Param, 2);
    EXPECT_EQ(TSttpProtocol::GetHeadInfo(held.get()).Param, 1);
}

#ifdef SCALESIM_PROGRAM

// The scalesim program in a process of its own, its output in a file. It stops on --run-for, on a
// stop request (SIGTERM on Linux) or, where no such request can be sent (a Windows program without
// a console: under Wine every one), when its standard input ends.
class SimProgram {
public:
    SimProgram(std::vector<std::string> args, const std::filesystem::path& log)
        : log_(log), process_(SCALESIM_PROGRAM, WithStopAtEof(std::move(args)), log)
    {
    }

    // Waits until the program logged text; false when it ended or 15 s passed first (a program's
    // first start under Wine takes a while).
    bool WaitFor(const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end && process_.Started()) {
            if (Output().find(text) != std::string::npos) return true;
            if (process_.Wait(0)) return Output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit status after a stop request, or after the end of its input where no request can be
    // sent; -1 when it did not stop.
    int Stop()
    {
        if (!process_.Interrupt()) process_.CloseInput();
        return Wait();
    }
    // The exit status once the program ended by itself (30 s at most), or -1.
    int Wait() { return process_.Wait(30000).value_or(-1); }
    test::ChildProcess& Process() { return process_; }
    // Lines end in CR LF on Windows: without the CRs.
    std::string Output() const
    {
        std::string text = test::ReadFileBytes(log_);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

private:
    static std::vector<std::string> WithStopAtEof(std::vector<std::string> args)
    {
        args.push_back("--stop-at-eof");
        return args;
    }

    std::filesystem::path log_;
    test::ChildProcess process_;
};

// Where a test puts the program's one scale. Linux: an address of a loopback section of its own
// (held while the test runs), port 7001. Windows: 127.0.0.1, the one loopback address Wine binds as
// asked, on a port pair found free.
class ProgramScale {
public:
    explicit ProgramScale(uint32_t host)
    {
#ifdef _WIN32
        (void)host;
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 100 && Port == 0; ++attempt) {
            const uint16_t port = static_cast<uint16_t>(21000 + 2 * (random() % 5000));
            const TNetEndpoint at{TextToAddr(Address), port};
            if (TNetSocket::BindUdp(at, false).Valid() && TNetSocket::ListenTcp({at.Addr, uint16_t(port + 1)}, 1).Valid())
                Port = port;
        }
#else
        Address = AddrToText8((section_.SectionAddr() & ~0xFFu) | host);
        Port = 7001;
#endif
    }
    std::string Arg() const { return Port == 7001 ? Address : Address + ":" + std::to_string(Port); }
    // Its --dump folder.
    std::string Folder() const { return Port == 7001 ? Address : Address + "_" + std::to_string(Port); }

    std::string Address = "127.0.0.1";
    uint16_t Port = 0;

private:
#ifndef _WIN32
    test::TestScales section_{0};
#endif
};

TEST(ScalesimProgram, IdentityFromTheCommandLineFaultsAndTheLogOfWhatItReceives)
{
    const ProgramScale scale(11);
    test::TempDir dir;
    SimProgram program({"--scale", scale.Arg(), "--board-type", "1", "--firmware-version", "0x1500", "--code-page", "936",
                        "--fault", "bad-flag,times=1", "--no-broadcast", "--run-for", "30"},
                       dir / "scalesim.log");
    ASSERT_TRUE(program.WaitFor("ready: 1 scale(s): " + scale.Address + ":" + std::to_string(scale.Port)))
        << program.Output();

    test::UseShortTimeOuts();
    TSDKUDPClientClass client(AddrToText(TextToAddr(scale.Address)), scale.Port);
    EXPECT_TRUE(GetSingleDeviceInfo(client).empty()) << "the first answer carries a bad flag";
    const TSDKDevicesRawData found = GetSingleDeviceInfo(client);
    ASSERT_EQ(found.size(), 1u);
    const TSDKSttpDeviceInfo& identity = found[0].SttpDeviceRawData;
    EXPECT_EQ(test::Unpacked(identity.ABoardType), 1);
    EXPECT_EQ(test::Unpacked(identity.AVersion[0]), 0x15);
    EXPECT_EQ(test::Unpacked(identity.AVersion[1]), 0x00);
    EXPECT_EQ(test::Unpacked(identity.AContext.CodePage), 936);

    EXPECT_EQ(program.Stop(), 0);
    const std::string log = program.Output();
    const std::string request = "udp from 127.0.0.1";
    const size_t first = log.find(request);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(request, first + 1), std::string::npos) << "both requests are logged";
    EXPECT_NE(log.find("CMD 0x6551 Param 0 PackageNO 0 DataLen 8, 24 bytes [F4 00 00 00 00 00 00 65 51"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("answer: CMD 0x6551"), std::string::npos);
    EXPECT_NE(log.find("stopped"), std::string::npos);
}

// Three scales on one address, ports apart: a search of their section finds each with its port, and
// each answers on its own UDP and TCP ports with an identity of its own.
TEST(ScalesimProgram, ScalesOnOneAddressApartByPort)
{
    // The section is ours once claimed; let go just before the program serves it.
    uint32_t network = 0;
    {
        test::TestScales section(0);
        network = section.SectionAddr() & ~0xFFu;
    }
    const std::string address = AddrToText8(network | 1);
    const uint16_t port = static_cast<uint16_t>(20000 + std::random_device{}() % 20000);
    const auto place = [&](int i) {
        return address + ":" + std::to_string(port + 10 * i) + " (TCP " + std::to_string(port + 10 * i + 1) + ")";
    };
    test::TempDir dir;
    SimProgram program({"--count", "3", "--first", address, "--udp-port", std::to_string(port), "--port-step", "10", "--no-broadcast", "--quiet", "--run-for", "30"},
                       dir / "scalesim.log");
    ASSERT_TRUE(program.WaitFor("ready: 3 scale(s): " + place(0) + ", " + place(1) + ", " + place(2) +
                                "; sections: " + AddrToText8(network | 0xFF) + ":7001"))
        << program.Output();

    test::UseShortTimeOuts();
    TSDKUDPClientClass search(AddrToText(network | 0xFF), 0);
    const TSDKDevicesRawData found = GetDevicesRawData(search);
    ASSERT_EQ(found.size(), 3u) << program.Output();
    std::set<uint32_t> ports;
    std::set<std::string> deviceNumbers;
    for (const TSDKDeviceRawData& scale : found) {
        EXPECT_EQ(test::Unpacked(scale.PeerIP), network | 1);
        ports.insert(test::Unpacked(scale.PeerPort));
        const TSDKSttpDeviceInfo& identity = scale.SttpDeviceRawData;
        deviceNumbers.insert(std::string(reinterpret_cast<const char*>(identity.ADeviceNo), 8));
    }
    EXPECT_EQ(ports, (std::set<uint32_t>{port, port + 10u, port + 20u}));
    EXPECT_EQ(deviceNumbers.size(), 3u) << "each scale has a device number of its own";

    TSDKTCPClientClass third(network | 1, static_cast<uint16_t>(port + 21));
    const TSDKDevicesRawData overTcp = GetSingleDeviceInfo(third);
    ASSERT_EQ(overTcp.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(overTcp[0].SttpDeviceRawData.ADeviceNo), 8),
              DefaultDeviceNo(network | 1, static_cast<uint16_t>(port + 20)));
    EXPECT_EQ(program.Stop(), 0);
}

// Stopped by the end of its input (the way on Windows) on every system.
TEST(ScalesimProgram, DumpsIntoAFolderPerScaleAndStopsWhenItsInputEnds)
{
    const ProgramScale scale(12);
    test::TempDir dir;
    SimProgram program({"--scale", scale.Arg(), "--no-broadcast", "--dump", (dir / "dump").string(), "--run-for", "60"},
                       dir / "scalesim.log");
    ASSERT_TRUE(program.WaitFor("dump in " + (dir / "dump").string())) << program.Output();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "dump" / scale.Folder()));
    program.Process().CloseInput();
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_NE(program.Output().find("stopped"), std::string::npos) << program.Output();
}

TEST(ScalesimProgram, TellsItsVersion)
{
    test::TempDir dir;
    SimProgram program({"--version"}, dir / "scalesim.log");
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Output(), std::string("scalesim ") + SCALINK_VERSION_STRING + "\n");
}

TEST(ScalesimProgram, BadArgumentsAreRefused)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "plain-file", "");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--fault", "explode"},
             {"--firmware-version", "x"},
             {"--first", "nowhere", "--count", "2"},
             {"--dump", (dir / "plain-file").string()},
             {"--scale", "127.0.0.1:99999"},
             {"--scale", "127.0.0.1", "--scale", "127.0.0.1"}}) {
        args.insert(args.end(), {"--run-for", "2"});  // ends by itself even if it started
        SimProgram program(args, dir / "scalesim.log");
        EXPECT_NE(program.Wait(), 0) << args[0];
        const std::string output = program.Output();
        EXPECT_NE(output.find(args[1]), std::string::npos) << output;
        EXPECT_EQ(output.find("ready"), std::string::npos) << output;
    }
}

#endif

}  // namespace
}  // namespace scalink::sim
