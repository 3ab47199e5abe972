// PLUs by number through the single-shot exports against an emulated scale: one PLU, a list of
// numbers, the delete, and what each returns when things go wrong.
#include "integration/tables_fixture.h"
#include "items/commodity/short_plu_table.h"

#include <future>
#include <map>
#include <thread>

namespace scalink::test {
namespace {

// Exercises the single-shot PLU exports SDK_GetOnePLU, SDK_GetGroupPLU and SDK_DeleteOnePLU
// against the fixture's first emulated scale, whose store is filled through Keep before each call.
// Each test checks the export file, read back by ExportLines and split by Fields into header-named
// columns, and the frames the scale received, fetched by command code through Received. The read
// and delete codes below pick out those frames. The last test confirms that task-based download
// and delete of these item types send neither.
constexpr uint16_t kCmdRead = 0x6522;
constexpr uint16_t kCmdDelete = 0x9002;

// A 512-byte PLU record on an 8-digit scale: the number, a price of 12.34 (BCD 000000001234) as
// UnitPrice and ChangePriceMax, and a name.
TMyBytes PLURecord(uint32_t number, const std::string& name = "Apple")
{
    TMyBytes record(512, 0);
    // Writes the number big-endian into bytes 0 to 3: 4711 (0x1267) gives 00 00 12 67, the same
    // bytes the first test expects in its read request.
    for (int i = 0; i < 4; ++i) record[static_cast<size_t>(i)] = static_cast<uint8_t>(number >> (24 - 8 * i));
    // Name1 starts at byte 13, and the export's Name1 column reads it from there.
    std::copy(name.begin(), name.end(), record.begin() + 13);
    record[141] = 0x12, record[142] = 0x34;  // UnitPrice at 137, 6 bytes
    record[190] = 0x12, record[191] = 0x34;  // ChangePriceMax at 186
    return record;
}

// Adds to the tables fixture a way to stock the first scale and a way to split export lines.
class PLUByNumber : public TablesTest {
protected:
    // Stores PLURecord(number, name) in scale 0's PLU table under that number.
    void Keep(uint32_t number, const std::string& name = "Apple")
    {
        scales_[0].Store().Put(SDK_DT_PLU, number, PLURecord(number, name));
    }
    std::vector<std::string> Fields(const std::string& line) const
    {
        std::vector<std::string> values;
        size_t start = 0;
        // Splits at every tab and keeps empty fields, so "a\t\tb" gives a, an empty field and b;
        // the push after the loop takes the text after the last tab, so an empty line gives one
        // empty field.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            values.push_back(line.substr(start, tab - start));
        values.push_back(line.substr(start));
        return values;
    }
};

TEST_F(PLUByNumber, OnePLUExportsTheShortTable)
{
    Keep(4711);
    EXPECT_EQ(SDK_GetOnePLU(scales_.Addr(0), 4711, ExportFile("one.txt").c_str()), SDK_OK);
    const std::vector<std::string> lines = ExportLines("one.txt");
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> header = Fields(lines[0]);
    ASSERT_EQ(header.size(), static_cast<size_t>(kShortPLUExportColumnCount));
    EXPECT_EQ(header.front(), "LFCode");
    EXPECT_EQ(header.back(), "SpeedCode");
    const std::vector<std::string> values = Fields(lines[1]);
    ASSERT_EQ(values.size(), header.size());
    std::map<std::string, std::string> byName;
    // Pairs header and value by position, so the checks below hold whatever the column order.
    for (size_t i = 0; i < header.size(); ++i) byName[header[i]] = values[i];
    EXPECT_EQ(byName["LFCode"], "4711");
    EXPECT_EQ(byName["Name1"], "Apple");
    EXPECT_EQ(byName["UnitPrice"], "12.34");
    EXPECT_EQ(byName["ChangePriceMax"], "12.34");
    // ChangePriceMin was left as zero bytes in the record, so it comes back as a plain 0.
    EXPECT_EQ(byName["ChangePriceMin"], "0");

    const auto requests = Received(kCmdRead);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Data, (TMyBytes{0x00, 0x00, 0x12, 0x67}));
}

TEST_F(PLUByNumber, AbsentPLUReturnsTheScalesRefusal)
{
    const int32_t result = SDK_GetOnePLU(scales_.Addr(0), 99, ExportFile("none.txt").c_str());
    // The scale's refusal reason 5 is returned added to SDK_ERR_DEVICE_REASON_BASE, and the export
    // still gets its header line.
    EXPECT_EQ(result, SDK_ERR_DEVICE_REASON_BASE + 5);
    EXPECT_EQ(ExportLines("none.txt").size(), 1u);  // the header only
}

TEST_F(PLUByNumber, GroupWritesOneLinePerListLine)
{
    Keep(101, "First");
    Keep(102, "Second");
    // List lines by index: 0 is 101, 1 is blank, 2 is not a number, 3 is 102, 4 is 4294967397 with
    // spaces around it, 5 is -3 and 6 is 103, which has no record; CR LF and bare LF both end a
    // line, and the last line has no ending.
    WriteFileBytes(dir_ / "list.txt", "101\r\n\r\nx\r\n102\r\n 4294967397 \n-3\n103");
    EXPECT_EQ(
        SDK_GetGroupPLU(scales_.Addr(0), U16(dir_ / "list.txt").c_str(), ExportFile("group.txt").c_str()),
        SDK_OK);
    const std::vector<std::string> lines = ExportLines("group.txt");
    // The header plus one line for each of the seven list lines, left blank where no record came
    // back.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Fields(lines[1])[3], "First");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(Fields(lines[4])[3], "Second");
    // 4294967397 is 2^32 + 101, so cutting it to 32 bits would fetch PLU 101 by mistake.
    EXPECT_EQ(lines[5], "");  // beyond 32 bits
    EXPECT_EQ(lines[6], "");  // no PLU has a negative number
    EXPECT_EQ(lines[7], "");  // not on the scale: error 5
    // Requests only for 101, 102 and 103, each with its line's index.
    const auto requests = Received(kCmdRead);
    ASSERT_EQ(requests.size(), 3u);
    // Param is the list line's index, not a running count: blank and rejected lines still use up
    // an index, so the three reads carry 0, 3 and 6.
    EXPECT_EQ(requests[0].Head.Param, 0);
    EXPECT_EQ(requests[1].Head.Param, 3);
    EXPECT_EQ(requests[2].Head.Param, 6);

    // A missing list reads nothing and writes the header.
    EXPECT_EQ(
        SDK_GetGroupPLU(scales_.Addr(0), U16(dir_ / "missing.txt").c_str(), ExportFile("g2.txt").c_str()),
        SDK_OK);
    EXPECT_EQ(ExportLines("g2.txt").size(), 1u);
}

TEST_F(PLUByNumber, WrongParamIsRetriedThenStopsWith263)
{
    Keep(5);
    scales_[0].SetHandler(kCmdRead, [](sim::TSimScale& scale, const sim::TSimRequest& request) {
        // More answers for another Param than the retry limit tolerates.
        sim::TSimRequest other = request;
        // Shifting Param makes every answer look like the reply to a different request, so none is
        // accepted.
        ++other.Head.Param;
        // Seven such replies to each request use up the retry limit, and the call ends with
        // SDK_ERR_PARAM_MISMATCH.
        return std::vector<TMyBytes>(7, scale.Reply(other, kCmdRead, PLURecord(5)));
    });
    EXPECT_EQ(SDK_GetOnePLU(scales_.Addr(0), 5, ExportFile("stale.txt").c_str()), SDK_ERR_PARAM_MISMATCH);
}

TEST_F(PLUByNumber, DeleteSendsTheNumberBigEndian)
{
    Keep(1000);
    Keep(1001);
    EXPECT_EQ(SDK_DeleteOnePLU(scales_.Addr(0), 1000), SDK_OK);
    const auto requests = Received(kCmdDelete);
    ASSERT_EQ(requests.size(), 1u);
    // 1000 is 0x03E8, sent big-endian; Param is 0 for a single delete.
    EXPECT_EQ(requests[0].Data, (TMyBytes{0x00, 0x00, 0x03, 0xE8}));
    EXPECT_EQ(requests[0].Head.Param, 0);
    // Only the named PLU leaves the store; its neighbour 1001 stays.
    EXPECT_FALSE(scales_[0].Store().Get(SDK_DT_PLU, 1000));
    EXPECT_TRUE(scales_[0].Store().Get(SDK_DT_PLU, 1001));
}

TEST_F(PLUByNumber, NoScaleGivesMinusOne)
{
    // No emulated scale answers this address, so every export returns -1 rather than an SDK error
    // code, including the A variants that take narrow file names.
    const uint32_t silent = scales_.SilentAddr();
    const std::u16string out = ExportFile("x.txt");
    EXPECT_EQ(SDK_GetOnePLU(silent, 1, out.c_str()), -1);
    EXPECT_EQ(SDK_GetOnePLUA(silent, 1, "x.txt"), -1);
    EXPECT_EQ(SDK_GetGroupPLU(silent, out.c_str(), out.c_str()), -1);
    EXPECT_EQ(SDK_GetGroupPLUA(silent, "a", "b"), -1);
    EXPECT_EQ(SDK_DeleteOnePLU(silent, 1), -1);
}

TEST_F(PLUByNumber, ReadsOnTwoThreadsRunAtOnce)
{
    Keep(1);
    Keep(2);
    // Both reads run on their own threads against the same scale; each export must hold its own
    // PLU, so answers are not mixed between the two calls.
    auto first = std::async(std::launch::async,
                            [&] { return SDK_GetOnePLU(scales_.Addr(0), 1, ExportFile("t1.txt").c_str()); });
    auto second = std::async(std::launch::async,
                             [&] { return SDK_GetOnePLU(scales_.Addr(0), 2, ExportFile("t2.txt").c_str()); });
    EXPECT_EQ(first.get(), SDK_OK);
    EXPECT_EQ(second.get(), SDK_OK);
    EXPECT_EQ(Fields(ExportLines("t1.txt")[1])[0], "1");
    EXPECT_EQ(Fields(ExportLines("t2.txt")[1])[0], "2");
}

// Download and delete tasks of the read items have nothing to send: they end at once with 257.
TEST_F(PLUByNumber, UnsupportedActionsEndWith257)
{
    for (int32_t dataType : {SDK_DT_ONE_PLU, SDK_DT_GROUP_PLU}) {
        for (int32_t action : {ptDown, ptDel}) {
            EXPECT_EQ(
                std::get<0>(Last(RunTask(action, dataType, ImportFile("any.txt", {"LFCode"}, {{"1"}})))),
                SDK_ERR_EXCEPTION)
                << dataType << " " << action;
        }
    }
    // Nothing reaches the scale: no read or delete frame is built for these tasks.
    EXPECT_TRUE(Received(kCmdRead).empty());
    EXPECT_TRUE(Received(kCmdDelete).empty());
}

}  // namespace
}  // namespace scalink::test
