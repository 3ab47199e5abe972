// scalink push, pull and delete on several scales at once: targets, one file per scale, the JSON
// result per scale, --retry and the exit status on a mix of live, silent and failing scales.
#include "protocol/sttp_frame.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "tools/scalesim/record_log_handlers.h"
#include "tools/scalesim/record_log_seed.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

namespace scalink {
namespace {

class FleetCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short waits over UDP: the configuration comes from SCALINK_CONFIG, not ./TcpConfig.ini.
        test::WriteFileBytes(dir_ / "short.ini",
                             "[System]\nGetDeviceTimeOut=150\nGetDeviceTryCount=1\nSyncTimeOut=200\nSyncTryCount=2\n");
    }
    test::CliRun Run(const std::string& args) const
    {
        return test::RunScalink(dir_.path(), "--config short.ini " + args);
    }
    // A scale as a target: its address, with ":PORT" when it has a port of its own (the Windows test
    // scales share 127.0.0.1).
    std::string Target(size_t i) const
    {
        return scales_.Address(i) + (scales_.Port(i) == 7001 ? "" : ":" + std::to_string(scales_.Port(i)));
    }
    // What the tool names a scale's file by: no ':' in a file name.
    std::string FileKey(size_t i) const
    {
        std::string key = Target(i);
        std::replace(key.begin(), key.end(), ':', '_');
        return key;
    }
    // The first n scales: the range "127.A.B.1-n" when they all ask port 7001, else a list.
    std::string Targets(size_t n) const
    {
        std::string list;
        bool range = true;
        for (size_t i = 0; i < n; ++i) {
            list += (i ? "," : "") + Target(i);
            range = range && scales_.Port(i) == 7001;
        }
        return range ? scales_.Address(0) + "-" + std::to_string(n) : list;
    }

    const std::string sample_ = test::ExampleFile("plu_sample.txt").string();
    test::TempDir dir_;
    test::TestScales scales_{3};
};

TEST_F(FleetCli, LiveSilentAndFailingScales)
{
    scales_[1].Faults().Add(sim::TSimFault::Silence());
    const std::string silent = Target(1);

    const test::CliRun push = Run("push " + Targets(3) + " plu '" + sample_ + "' --json");
    EXPECT_EQ(push.Status, 1) << "a scale that did not answer, no task failed\n" << push.Err;
    for (size_t i : {0u, 2u}) {
        EXPECT_NE(push.Out.find("{\"address\":\"" + Target(i) + "\",\"status\":\"ok\",\"code\":0,\"message\":\"\","
                                "\"records\":300,\"total\":300,\"attempts\":1"),
                  std::string::npos)
            << push.Out;
        EXPECT_EQ(scales_[i].Store().Count(SDK_DT_PLU), 300u);
    }
    EXPECT_NE(push.Out.find("{\"address\":\"" + silent + "\",\"status\":\"no-answer\",\"code\":264"), std::string::npos)
        << push.Out;
    EXPECT_NE(push.Out.find("\"ok\":2,\"failed\":0,\"no_answer\":1}"), std::string::npos) << push.Out;
    EXPECT_NE(push.Err.find("push: 2 of 3 scales succeeded, 0 failed, 1 did not answer"), std::string::npos) << push.Err;

    // A task that fails (the scale refuses every record) makes the status 3.
    scales_[2].Faults().Add(sim::TSimFault::Error(4, 0xD520));
    const test::CliRun failing = Run("push " + Target(0) + "," + Target(2) + " plu '" + sample_ + "'");
    EXPECT_EQ(failing.Status, 3) << failing.Err;
    const size_t line = failing.Err.find(Target(2) + " ");
    ASSERT_NE(line, std::string::npos) << failing.Err;
    EXPECT_NE(failing.Err.find("failed    ", line), std::string::npos) << failing.Err;
    EXPECT_NE(failing.Err.find("error 268", line), std::string::npos) << failing.Err;

    // Every scale answers: status 0, one export file per scale named by its address.
    scales_[1].Faults().Clear();
    scales_[2].Faults().Clear();
    EXPECT_EQ(Run("push " + Targets(3) + " plu '" + sample_ + "' --quiet").Status, 0);
    const test::CliRun pull = Run("pull " + Targets(3) + " plu out/plu.txt --jobs 2");
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(test::ReadFileBytes(dir_ / "out" / ("plu_" + FileKey(i) + ".txt")), test::ReadFileBytes(sample_));
    EXPECT_EQ(Run("pull " + Targets(2) + " plu 'by/{addr}/plu.txt'").Status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "by" / FileKey(1) / "plu.txt"));
    EXPECT_EQ(Run("delete " + Targets(3) + " plu").Status, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(scales_[i].Store().Count(SDK_DT_PLU), 0u);
}

TEST_F(FleetCli, RetryRunsTheFailedScalesAgain)
{
    // The first identity request of scale 1 is lost: with one try it fails, the re-run succeeds.
    scales_[1].Faults().Add(sim::TSimFault::Drop(kCmdIdentity, 1));
    test::WriteFileBytes(dir_ / "targets.txt", "# the fleet\n" + Target(0) + "\n\n" + Target(1) + "  # two\n");
    const test::CliRun run = Run("push @targets.txt plu '" + sample_ + "' --retry 1 --json");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("{\"address\":\"" + Target(1) + "\",\"status\":\"ok\",\"code\":0,\"message\":\"\","
                           "\"records\":300,\"total\":300,\"attempts\":2"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Out.find(Target(2)), std::string::npos) << "only the file's targets";
}

TEST_F(FleetCli, BadTargetsAreUsageErrors)
{
    for (const std::string targets : {"127.0.0.9-3", "127.0.0.1-256", "10.0.0.0/33", "10.0.0.0/8", "@missing.txt",
                                      "127.0.0.1,,127.0.0.2", "scale", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:",
                                      "127.0.0.1-3:7001", "10.0.0.0/24:7001", "scale:7001", "127.0.0.1:+70"}) {
        const test::CliRun run = Run("delete '" + targets + "' plu");
        EXPECT_EQ(run.Status, 2) << targets;
        EXPECT_FALSE(run.Err.empty()) << targets;
    }
}

// Two scales on one address, told apart by their ports (ADDRESS:PORT), beside the test scale on
// port 7001 of that address, which is asked nothing.
TEST(FleetCliPorts, ScalesOnOneAddressApartByPort)
{
    test::TestScales scales(1);
    const std::string address = scales.Address(0);
    sim::TSimulator onPorts;
    std::mt19937 random(std::random_device{}());
    std::vector<uint16_t> ports;
    for (int attempt = 0; attempt < 50 && ports.size() < 2; ++attempt) {
        sim::TSimScaleConfig config;
        config.Address = address;
        config.ListenBroadcast = false;
        config.UdpPort = static_cast<uint16_t>(21000 + 2 * (random() % 5000));
        config.TcpPort = static_cast<uint16_t>(config.UdpPort + 1);
        try {
            onPorts.AddScale(config);
            ports.push_back(config.UdpPort);
        } catch (const std::runtime_error&) {
            // taken by another process: another pair
        }
    }
    ASSERT_EQ(ports.size(), 2u);
    test::TempDir dir;
    // Short waits over UDP (a ./TcpConfig.ini would send the transfers to its TCP port, 7002).
    test::WriteFileBytes(dir / "short.ini", "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\n");
    const std::string sample = test::ExampleFile("plu_sample.txt").string();
    const std::string first = address + ":" + std::to_string(ports[0]);
    const std::string second = address + ":" + std::to_string(ports[1]);

    const test::CliRun push = test::RunScalink(dir.path(), "--config short.ini push " + first + "," + second + " plu '" + sample + "' --json");
    EXPECT_EQ(push.Status, 0) << push.Err;
    for (size_t i : {0u, 1u}) EXPECT_EQ(onPorts.Scale(i).Store().Count(SDK_DT_PLU), 300u) << i;
    EXPECT_EQ(scales[0].Store().Count(SDK_DT_PLU), 0u);
    EXPECT_NE(push.Out.find("{\"address\":\"" + second + "\",\"status\":\"ok\""), std::string::npos) << push.Out;

    // Pulled into a file each, named without the ':' no Windows file name may hold; --port is the port
    // of the targets that have none.
    const test::CliRun pull = test::RunScalink(dir.path(), "--config short.ini pull " + first + "," + address + " plu out/plu.txt --port " +
                                                               std::to_string(ports[1]));
    EXPECT_EQ(pull.Status, 0) << pull.Err;
    for (const std::string& file : {"plu_" + address + "_" + std::to_string(ports[0]) + ".txt", "plu_" + address + ".txt"})
        EXPECT_EQ(test::ReadFileBytes(dir / "out" / file), test::ReadFileBytes(sample)) << file;

    // The price-change log has no call that takes a port.
    EXPECT_EQ(test::RunScalink(dir.path(), "pricelog " + first + " out/prices.txt").Status, 2);
}

// pricelog on several scales: each log into a file of its own and cleared there only when read whole.
TEST_F(FleetCli, PriceLogOfEachScale)
{
    sim::SeedPriceChanges(scales_[0], 10);
    sim::SeedPriceChanges(scales_[1], 20);
    sim::SeedPriceChanges(scales_[2], 5);
    scales_[2].Faults().Add(sim::TSimFault::Error(1, 0x65F1));
    const test::CliRun run = Run("pricelog " + Targets(3) + " out/prices.txt --json");
    EXPECT_EQ(run.Status, 3) << run.Err;
    EXPECT_NE(run.Out.find("{\"address\":\"" + scales_.Address(2) + "\",\"status\":\"failed\",\"code\":265"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Err.find("pricelog: 2 of 3 scales succeeded, 1 failed"), std::string::npos) << run.Err;
    for (size_t i : {0u, 1u}) {
        const std::string text = test::ReadFileBytes(dir_ / ("out/prices_" + scales_.Address(i) + ".txt"));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), i == 0 ? 11 : 21) << i;
        EXPECT_EQ(scales_[i].Store().Count(sim::kKindPriceChanges), 0u) << i;
    }
    EXPECT_EQ(scales_[2].Store().Count(sim::kKindPriceChanges), 5u);
}

}  // namespace
}  // namespace scalink
