// The short soak: 1000 PLUs down to a scale and back up through a network that loses 10 % of the
// datagrams each way, sends 5 % of the answers twice and damages 1 % of the frames, with a fixed
// seed. What comes back must equal what was sent, record for record. scripts/soak.sh runs the long one.
#include "integration/engine_fixture.h"
#include "protocol/timeout_params.h"
#include "tools/scalesim/fault_layer.h"

#include <filesystem>
#include <set>
#include <sstream>

namespace scalink::test {
namespace {

using sim::TSimFault;
using sim::TSimFaultKind;
using sim::TSimFaultSide;

constexpr int kRows = 1000;

// kRows rows in the form an upload writes them back: the sample file's rows in turn, renumbered
// 1, 2, 3, ... so that they stay in PLU-number order.
std::string SoakFile()
{
    const auto sample =
        (std::filesystem::path(SCALINK_FIXTURES_DIR) / ".." / ".." / "examples" / "plu_sample.txt").lexically_normal();
    const std::string text = ReadFileBytes(sample);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    std::string out = lines.at(0) + "\r\n";  // the header, with the byte-order mark
    for (int i = 0; i < kRows; ++i) {
        const std::string& row = lines.at(1 + static_cast<size_t>(i) % (lines.size() - 1));
        out += std::to_string(i + 1) + row.substr(row.find('\t')) + "\r\n";
    }
    return out;
}

// Rows of b that are not in a, counted with their repetitions.
size_t RowsMissing(const std::string& a, const std::string& b)
{
    std::multiset<std::string> rows;
    std::istringstream in(a);
    for (std::string line; std::getline(in, line);) rows.insert(line);
    size_t missing = 0;
    std::istringstream other(b);
    for (std::string line; std::getline(other, line);) {
        const auto it = rows.find(line);
        if (it == rows.end()) ++missing; else rows.erase(it);
    }
    return missing;
}

TEST(FaultSoak, ThousandPLUsDownAndUpThroughLossDuplicationAndDamage)
{
    TestScales scales(1);
    // Short waits and enough tries that a packet lost again and again still gets through.
    TSDKTimeOutParams timeouts = ShortTimeOuts();
    timeouts.SyncTimeOut = 30;
    timeouts.SyncTryCount = 12;
    timeouts.GetDeviceTimeOut = 50;
    timeouts.GetDeviceTryCount = 12;
    SetTimeOutParams(timeouts);
    SDK_Initialize(0);

    sim::TSimFaultLayer& faults = scales[0].Faults();
    faults.Seed(19);
    faults.Add(TSimFault::Loss(0.10, TSimFaultSide::Request));
    faults.Add(TSimFault::Loss(0.10, TSimFaultSide::Answer));
    faults.Add(TSimFault::Duplicate(0.05, TSimFaultSide::Answer));
    for (TSimFaultSide side : {TSimFaultSide::Request, TSimFaultSide::Answer}) {
        for (int offset : {9, 20}) {  // a header byte (the Param) and a data byte
            TSimFault damage;
            damage.Kind = TSimFaultKind::CorruptByte;
            damage.Side = side;
            damage.Value = offset;
            damage.Chance = 0.0025;
            faults.Add(damage);
        }
    }

    TempDir dir;
    const std::string sent = SoakFile();
    WriteFileBytes(dir / "sent.txt", sent);
    for (const auto& [procType, file] : {std::pair{ptDown, "sent.txt"}, std::pair{ptUp, "received.txt"}}) {
        TTaskProbe probe;
        const std::u16string name = (dir / file).u16string();
        const SDK_TASK task =
            SDK_ExecTask(scales.Addr(0), procType, SDK_DT_PLU, name.c_str(), &TTaskProbe::OnProgress, &probe);
        ASSERT_NE(task, SDK_NO_TASK);
        SDK_WaitForTask(task);
        const auto codes = probe.Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), 0u) << (procType == ptDown ? "download" : "upload");
    }
    const std::string received = ReadFileBytes(dir / "received.txt");
    EXPECT_EQ(RowsMissing(received, sent), 0u) << "records lost or altered";
    EXPECT_EQ(RowsMissing(sent, received), 0u) << "records added, repeated or altered";
    EXPECT_TRUE(received == sent) << "the pulled file equals the pushed one byte for byte";
    SDK_Finalize();
}

}  // namespace
}  // namespace scalink::test
