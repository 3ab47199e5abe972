// scalink sync against emulated scales: only changed, new and removed rows go out; a sync stopped
// half-way is finished by the next; a replaced or reset scale gets every row; --verify and --repair;
// bad input is refused before anything is sent.
#include "protocol/sttp_frame.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

#include <map>

namespace scalink {
namespace {

constexpr uint16_t kCmdPLUDown = 0xD520;
constexpr uint16_t kCmdPLUDeleteAll = 0xD521;
constexpr uint16_t kCmdPLUDeleteOne = 0x9002;

// LFCode -> UnitPrice; Name1 is made from the number.
using Prices = std::map<int, std::string>;

std::string PLUFile(const Prices& rows, bool reordered = false)
{
    std::string text = reordered ? "UnitPrice\tName1\tLFCode\r\n" : "LFCode\tName1\tUnitPrice\r\n";
    for (const auto& [number, price] : rows) {
        const std::string name = "Item " + std::to_string(number);
        text += reordered ? price + "\t" + name + "\t" + std::to_string(number) : std::to_string(number) + "\t" + name + "\t" + price;
        text += "\r\n";
    }
    return text;
}

class SyncCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileBytes(dir_ / "TcpConfig.ini",
                             "[System]\nGetDeviceTimeOut=200\nGetDeviceTryCount=1\nSyncTimeOut=300\nSyncTryCount=2\n");
        for (int n = 1; n <= 8; ++n) prices_[n * 10] = std::to_string(n) + ".50";
    }
    test::CliRun Sync(const Prices& rows, const std::string& options = "", size_t scale = 0)
    {
        test::WriteFileBytes(dir_ / "plu.txt", PLUFile(rows));
        return Run("sync " + scales_.Address(scale) + " plu plu.txt --state state.db " + options);
    }
    test::CliRun Run(const std::string& args) const { return test::RunScalink(dir_.path(), args); }
    // Requests of cmd the scale received since the last call, which forgets them.
    std::map<uint16_t, size_t> Requests(size_t scale = 0) const
    {
        std::map<uint16_t, size_t> counts;
        for (const sim::TSimReceivedFrame& frame : scales_[scale].Received())
            ++counts[TSttpProtocol::GetHeadInfo(frame.Frame).CMD];
        scales_[scale].ClearReceived();
        return counts;
    }

    test::TempDir dir_;
    test::TestScales scales_{2};
    Prices prices_;
};

TEST_F(SyncCli, SendsOnlyWhatChanged)
{
    test::CliRun first = Sync(prices_);
    ASSERT_EQ(first.Status, 0) << first.Err;
    EXPECT_NE(first.Out.find("every row: sent 8 rows"), std::string::npos) << first.Out;
    auto sent = Requests();
    EXPECT_EQ(sent[kCmdPLUDeleteAll], 1u);
    EXPECT_EQ(sent[kCmdPLUDown], 8u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 8u);

    // Unchanged, also with its columns in another order: nothing goes out.
    const test::CliRun same = Sync(prices_);
    EXPECT_EQ(same.Status, 0) << same.Err;
    EXPECT_NE(same.Out.find("in step, nothing to send (8 rows)"), std::string::npos) << same.Out;
    test::WriteFileBytes(dir_ / "reordered.txt", PLUFile(prices_, true));
    EXPECT_EQ(Run("sync " + scales_.Address(0) + " plu reordered.txt --state state.db").Status, 0);
    sent = Requests();
    EXPECT_EQ(sent[kCmdPLUDown] + sent[kCmdPLUDeleteOne] + sent[kCmdPLUDeleteAll], 0u);

    // One price changed, one row added, two removed: two rows and two deletes.
    prices_[30] = "9.99";
    prices_[90] = "0.90";
    prices_.erase(50);
    prices_.erase(10);
    const test::CliRun changed = Sync(prices_);
    EXPECT_EQ(changed.Status, 0) << changed.Err;
    EXPECT_NE(changed.Out.find("sent 2 rows, deleted 2 PLUs, 5 unchanged"), std::string::npos) << changed.Out;
    sent = Requests();
    EXPECT_EQ(sent[kCmdPLUDown], 2u);
    EXPECT_EQ(sent[kCmdPLUDeleteOne], 2u);
    EXPECT_EQ(sent[kCmdPLUDeleteAll], 0u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 7u);
    EXPECT_FALSE(scales_[0].Store().Get(SDK_DT_PLU, 50));
    EXPECT_TRUE(scales_[0].Store().Get(SDK_DT_PLU, 90));
    const test::CliRun verify = Sync(prices_, "--verify");
    EXPECT_EQ(verify.Status, 0) << verify.Out << verify.Err;

    // Both scales by a range, with the state in $XDG_STATE_HOME, where neither has a state yet.
    // The first identity request of the second is lost: --retry runs it again.
    test::WriteFileBytes(dir_ / "plu.txt", PLUFile(prices_));
    scales_[1].Faults().Add(sim::TSimFault::Drop(kCmdIdentity, 1));
    const test::CliRun fleet = test::RunProgram(dir_.path(), "env", "XDG_STATE_HOME=xdg '" SCALINK_CLI_PATH "' sync " +
                                                scales_.Address(0) + "-2 plu plu.txt --json --retry 1 --jobs 1");
    ASSERT_EQ(fleet.Status, 0) << fleet.Err;
    EXPECT_NE(fleet.Out.find("\"address\":\"" + scales_.Address(1) + "\",\"status\":\"ok\""), std::string::npos) << fleet.Out;
    EXPECT_NE(fleet.Out.find("\"attempts\":2}"), std::string::npos) << fleet.Out;
    EXPECT_NE(fleet.Out.find("\"full\":true,\"sent\":7,\"to_send\":7"), std::string::npos) << fleet.Out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "xdg" / "scalink" / "sync.db"));
}

TEST_F(SyncCli, StoppedHalfWayIsFinishedByTheNextSync)
{
    ASSERT_EQ(Sync(prices_).Status, 0);
    for (auto& [number, price] : prices_) price = "7.77";
    // The scale takes three rows, then refuses the rest.
    sim::TSimFault refuse = sim::TSimFault::Error(4, kCmdPLUDown);
    refuse.Skip = 3;
    scales_[0].Faults().Add(refuse);
    Requests();
    const test::CliRun stopped = Sync(prices_);
    EXPECT_EQ(stopped.Status, 3);
    EXPECT_NE(stopped.Err.find("sending failed after 3 of 8 rows"), std::string::npos) << stopped.Err;
    EXPECT_NE(stopped.Err.find("error 268"), std::string::npos) << stopped.Err;

    scales_[0].Faults().Clear();
    Requests();
    const test::CliRun resumed = Sync(prices_);
    EXPECT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find("sent 5 rows, deleted 0 PLUs, 3 unchanged"), std::string::npos) << resumed.Out;
    EXPECT_EQ(Requests()[kCmdPLUDown], 5u);
    EXPECT_EQ(Sync(prices_, "--verify").Status, 0);
}

TEST_F(SyncCli, ReplacedOrResetScaleGetsEveryRow)
{
    ASSERT_EQ(Sync(prices_).Status, 0);
    // Another scale at the same address: another device number and MAC, and none of the rows.
    sim::TSimIdentity other = scales_[0].Identity();
    other.DeviceNo = "00077777";
    other.MacAddr = "00:5C:A1:77:77:77";
    scales_[0].SetIdentity(other);
    for (const auto& [number, price] : prices_) scales_[0].Store().Erase(SDK_DT_PLU, number);
    Requests();
    const test::CliRun replaced = Sync(prices_);
    EXPECT_EQ(replaced.Status, 0) << replaced.Err;
    EXPECT_NE(replaced.Err.find("is not the one the state knows there (device number "), std::string::npos) << replaced.Err;
    EXPECT_NE(replaced.Err.find("now 00077777, 00:5C:A1:77:77:77): it gets every row"), std::string::npos) << replaced.Err;
    EXPECT_EQ(Requests()[kCmdPLUDown], 8u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 8u);

    // The same scale, reset: it holds fewer rows than the state says.
    scales_[0].Store().Erase(SDK_DT_PLU, 20);
    const test::CliRun reset = Sync(prices_);
    EXPECT_EQ(reset.Status, 0) << reset.Err;
    EXPECT_NE(reset.Err.find("the scale holds 7 PLUs, the state 8"), std::string::npos) << reset.Err;
    EXPECT_EQ(Requests()[kCmdPLUDown], 8u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 8u);
}

TEST_F(SyncCli, VerifyReportsAndRepairSendsTheDifferences)
{
    // The scale got its rows some other way, with one price off, one row missing and one extra.
    Prices onScale = prices_;
    onScale[20] = "2.75";
    onScale.erase(70);
    onScale[99] = "9.00";
    ASSERT_EQ(Sync(prices_).Status, 0);  // the state now says the file is on the scale
    test::WriteFileBytes(dir_ / "other.txt", PLUFile(onScale));
    ASSERT_EQ(Run("push " + scales_.Address(0) + " plu other.txt").Status, 0);
    scales_[0].Store().Erase(SDK_DT_PLU, 70);
    Requests();

    const test::CliRun verify = Sync(prices_, "--verify --json");
    EXPECT_EQ(verify.Status, 4) << verify.Err;
    EXPECT_NE(verify.Out.find("\"verify\":{\"missing\":[70],\"extra\":[99],\"changed\":[{\"lfcode\":20,\"fields\":"
                              "[{\"name\":\"UnitPrice\",\"file\":\"2.50\",\"scale\":\"2.75\"}]}]}"),
              std::string::npos)
        << verify.Out;
    auto sent = Requests();
    EXPECT_EQ(sent[kCmdPLUDown] + sent[kCmdPLUDeleteOne] + sent[kCmdPLUDeleteAll], 0u);

    const test::CliRun repair = Sync(prices_, "--repair");
    EXPECT_EQ(repair.Status, 0) << repair.Err;
    EXPECT_NE(repair.Out.find("  changed PLU 20: UnitPrice '2.50' (scale '2.75')"), std::string::npos) << repair.Out;
    EXPECT_NE(repair.Out.find("sent 2 rows, deleted 1 PLUs, 6 unchanged"), std::string::npos) << repair.Out;
    sent = Requests();
    EXPECT_EQ(sent[kCmdPLUDown], 2u);
    EXPECT_EQ(sent[kCmdPLUDeleteOne], 1u);
    EXPECT_EQ(Sync(prices_, "--verify").Status, 0);
    EXPECT_NE(Sync(prices_).Out.find("nothing to send"), std::string::npos);

    // A scale with no state and --verify gets its differences, not every row.
    test::WriteFileBytes(dir_ / "other.txt", PLUFile(onScale));
    ASSERT_EQ(Run("push " + scales_.Address(1) + " plu other.txt").Status, 0);
    Requests(1);
    const test::CliRun first = Sync(prices_, "--verify", 1);
    EXPECT_EQ(first.Status, 0) << first.Err;
    sent = Requests(1);
    EXPECT_EQ(sent[kCmdPLUDown], 2u);
    EXPECT_EQ(sent[kCmdPLUDeleteOne], 1u);
    EXPECT_EQ(sent[kCmdPLUDeleteAll], 0u);
}

TEST_F(SyncCli, BadInputIsRefusedBeforeAnythingIsSent)
{
    ASSERT_EQ(Sync(prices_).Status, 0);
    const std::string state = test::ReadFileBytes(dir_ / "state.db");
    ASSERT_FALSE(state.empty());
    std::string newer = state;
    newer[63] = 2;  // the header's user version (big-endian at 60): a later state version
    std::string damaged = state;
    for (size_t i = 4096; i < damaged.size() && i < 4096 + 512; ++i) damaged[i] = '\x5A';

    struct Case {
        const char* what;
        std::string file;
        std::string stateBytes;  // the state file to use; empty: the good one
        const char* message;
    };
    const std::string header = "LFCode\tName1\tUnitPrice\r\n";
    const Case cases[] = {
        {"the same PLU twice", header + "10\tA\t1\r\n20\tB\t2\r\n10\tC\t3\r\n", "", "LFCode 10 on line 2 and again on line 4"},
        {"a row short of a value", header + "10\tA\r\n", "", "line 2 has 2 values, the header 3 columns"},
        {"no PLU number", header + "x1\tA\t1\r\n", "", "LFCode 'x1' is not a number from 1 to 2147483647"},
        {"no LFCode column", "Name1\tUnitPrice\r\nA\t1\r\n", "", "has no LFCode column"},
        {"a column twice", "LFCode\tName1\tname1\r\n1\tA\tB\r\n", "", "names the column name1 twice"},
        {"an empty file", "", "", "is empty"},
        {"UTF-16", std::string("\xFF\xFEL\0", 4), "", "is UTF-16"},
        {"columns changed", "LFCode\tName1\r\n10\tA\r\n", "", "are not those of its last sync"},
        {"a newer state", PLUFile(prices_), newer, "comes from a newer scalink (state version 2"},
        {"a damaged state", PLUFile(prices_), damaged, "state.db"},
        {"no SQLite file", PLUFile(prices_), std::string(5000, 'x'), "file is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = c.stateBytes.empty() ? state : c.stateBytes;
        test::WriteFileBytes(dir_ / "state.db", before);
        test::WriteFileBytes(dir_ / "bad.txt", c.file);
        Requests();
        const test::CliRun run = Run("sync " + scales_.Address(0) + " plu bad.txt --state state.db");
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("nothing was sent"), std::string::npos) << run.Err;
        auto sent = Requests();
        EXPECT_EQ(sent[kCmdPLUDown] + sent[kCmdPLUDeleteOne] + sent[kCmdPLUDeleteAll], 0u);
        EXPECT_TRUE(test::ReadFileBytes(dir_ / "state.db") == before);
    }
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_PLU), 8u);
    // Barcodes numbered by their place in the file have no key a sync could follow.
    const test::CliRun unkeyed = Run("sync " + scales_.Address(0) + " advancebarcode plu.txt --state state.db");
    EXPECT_EQ(unkeyed.Status, 2);
    EXPECT_NE(unkeyed.Err.find("advancebarcode is not synced"), std::string::npos) << unkeyed.Err;
}

// Notes sync as PLUs do, except that a scale deletes notes only all at once: a note that left the
// file makes the scale get every row.
TEST_F(SyncCli, NotesChangedAddedAndRemoved)
{
    constexpr uint16_t kCmdNote2Down = 0xD532, kCmdNote2DeleteAll = 0xD542;
    std::map<int, std::string> notes = {{1, "Keep cool"}, {2, "<B>Fresh</B> daily"}, {3, "Contains nuts"}};
    const auto sync = [&](const std::string& options = "") {
        std::string text = "LFCode\tValue\r\n";
        for (const auto& [number, value] : notes) text += std::to_string(number) + "\t" + value + "\r\n";
        test::WriteFileBytes(dir_ / "notes.txt", text);
        return Run("sync " + scales_.Address(0) + " note2 notes.txt --state state.db " + options);
    };
    ASSERT_EQ(sync().Status, 0);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_NOTE2), 3u);
    Requests();
    notes[3] = "May contain nuts";
    notes[4] = "Made here";
    const test::CliRun changed = sync();
    EXPECT_EQ(changed.Status, 0) << changed.Err;
    EXPECT_NE(changed.Out.find("sent 2 rows, deleted 0 notes, 2 unchanged"), std::string::npos) << changed.Out;
    auto sent = Requests();
    EXPECT_EQ(sent[kCmdNote2Down], 2u);
    EXPECT_EQ(sent[kCmdNote2DeleteAll], 0u);

    notes.erase(1);
    const test::CliRun removed = sync();
    EXPECT_EQ(removed.Status, 0) << removed.Err;
    EXPECT_NE(removed.Err.find("1 notes left the file and the scale deletes them only all at once"), std::string::npos)
        << removed.Err;
    sent = Requests();
    EXPECT_EQ(sent[kCmdNote2DeleteAll], 1u);
    EXPECT_EQ(sent[kCmdNote2Down], 3u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_NOTE2), 3u);
    const test::CliRun verify = sync("--verify");
    EXPECT_EQ(verify.Status, 0) << verify.Out << verify.Err;
    EXPECT_NE(sync().Out.find("in step, nothing to send (3 rows)"), std::string::npos);
}

// The commodity tables and hotkeys, each through the same steps. Tables the scale deletes only all at
// once get every row when a row leaves the file; tables the scale takes only whole (a fixed set of
// slots or keys) get the whole file whenever anything changed, and a key the file no longer names is
// sent empty by that download.
struct TableCase {
    const char* Type;
    const char* Plural;
    uint16_t DownCmd;
    const char* Header;  // the key column, then one value column
    int FirstKey;        // rows FirstKey, +1, +2; a sync adds +3
    bool WholeTable;
    const char* Values[5];  // the value of each row in turn; the last is the changed one
};

const TableCase kTableCases[] = {
    {"hotkey", "hotkeys", 0xD522, "ButtonIndex\tValue", 0, true, {"11", "12", "13", "14", "99"}},
    {"department", "departments", 0xD524, "ID\tName", 1, true, {"Bakery", "Deli", "Fish", "Fruit", "Cheese"}},
    {"custombarcode", "custom barcodes", 0xD527, "ID\tValue1", 100, true, {"1", "2", "3", "4", "9"}},
    {"supplier", "suppliers", 0x8002, "id\tname", 1, false, {"Mill", "Farm", "Dairy", "Bees", "Orchard"}},
    {"nutrition", "nutrition rows", 0x8000, "lfcode\tsupplierId", 1, false, {"5", "6", "7", "8", "9"}},
    {"pluextra", "PLU discount rows", 0xD538, "LFCode\tdiscountFlag1", 1, false, {"1", "1", "1", "1", "0"}},
};

TEST_F(SyncCli, TablesAndHotkeysChangedAddedAndRemoved)
{
    for (const TableCase& table : kTableCases) {
        SCOPED_TRACE(table.Type);
        std::map<int, std::string> rows;
        for (int i = 0; i < 3; ++i) rows[table.FirstKey + i] = table.Values[i];
        const std::string state = std::string(table.Type) + ".db";
        const auto sync = [&](const std::string& options = "") {
            std::string text = std::string(table.Header) + "\r\n";
            for (const auto& [key, value] : rows) text += std::to_string(key) + "\t" + value + "\r\n";
            test::WriteFileBytes(dir_ / "table.txt", text);
            return Run("sync " + scales_.Address(0) + " " + table.Type + " table.txt --state " + state + " " + options);
        };
        const test::CliRun first = sync();
        ASSERT_EQ(first.Status, 0) << first.Out << first.Err;
        EXPECT_NE(first.Out.find("every row: sent 3 rows"), std::string::npos) << first.Out;
        Requests();

        const test::CliRun same = sync();
        EXPECT_EQ(same.Status, 0) << same.Err;
        EXPECT_NE(same.Out.find("in step, nothing to send (3 rows)"), std::string::npos) << same.Out;
        EXPECT_EQ(Requests()[table.DownCmd], 0u);

        rows[table.FirstKey + 1] = table.Values[4];
        rows[table.FirstKey + 3] = table.Values[3];
        const test::CliRun changed = sync();
        EXPECT_EQ(changed.Status, 0) << changed.Err;
        const std::string changedLine = table.WholeTable ? "sent 4 rows, deleted 0 " + std::string(table.Plural) + ", 0 unchanged"
                                                         : "sent 2 rows, deleted 0 " + std::string(table.Plural) + ", 2 unchanged";
        EXPECT_NE(changed.Out.find(changedLine), std::string::npos) << changed.Out;
        EXPECT_GT(Requests()[table.DownCmd], 0u);

        rows.erase(table.FirstKey);
        const test::CliRun removed = sync();
        EXPECT_EQ(removed.Status, 0) << removed.Err;
        if (table.WholeTable) {
            EXPECT_NE(removed.Out.find("sent 3 rows, deleted 1 " + std::string(table.Plural)), std::string::npos) << removed.Out;
        } else {
            EXPECT_NE(removed.Err.find("deletes them only all at once"), std::string::npos) << removed.Err;
            EXPECT_NE(removed.Out.find("every row: sent 3 rows"), std::string::npos) << removed.Out;
        }
        // The scale holds exactly the file: the removed row is gone, the changed one changed.
        const test::CliRun verify = sync("--verify");
        EXPECT_EQ(verify.Status, 0) << verify.Out << verify.Err;
        EXPECT_NE(sync().Out.find("in step, nothing to send (3 rows)"), std::string::npos);
    }
}

// A whole table counts as taken only when its download ended well: one stopped half-way leaves every
// row pending, and the next sync sends the whole table again.
TEST_F(SyncCli, WholeTableStoppedHalfWayIsSentWholeAgain)
{
    constexpr uint16_t kCmdHotkeyDown = 0xD522;
    std::string keys = "ButtonIndex\tValue\r\n0\t11\r\n1\t12\r\n209\t13\r\n";
    const auto sync = [&] {
        test::WriteFileBytes(dir_ / "keys.txt", keys);
        return Run("sync " + scales_.Address(0) + " hotkey keys.txt --state keys.db");
    };
    ASSERT_EQ(sync().Status, 0);
    keys += "5\t15\r\n";
    sim::TSimFault refuse = sim::TSimFault::Error(4, kCmdHotkeyDown);
    refuse.Skip = 1;
    scales_[0].Faults().Add(refuse);
    const test::CliRun stopped = sync();
    EXPECT_EQ(stopped.Status, 3);
    EXPECT_NE(stopped.Err.find("sending failed after 0 of 4 rows"), std::string::npos) << stopped.Err;

    scales_[0].Faults().Clear();
    Requests();
    const test::CliRun resumed = sync();
    EXPECT_EQ(resumed.Status, 0) << resumed.Err;
    EXPECT_NE(resumed.Out.find("sent 4 rows, deleted 0 hotkeys, 0 unchanged"), std::string::npos) << resumed.Out;
    EXPECT_GT(Requests()[kCmdHotkeyDown], 0u);
    EXPECT_EQ(Run("sync " + scales_.Address(0) + " hotkey keys.txt --state keys.db --verify").Status, 0);
}

}  // namespace
}  // namespace scalink
