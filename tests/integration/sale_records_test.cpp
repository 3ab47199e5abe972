// Sale records (data type 17) against an emulated scale: the count request first, one export line
// per record in both layouts, the faults of a record log, and the delete.
#include "integration/records_fixture.h"

#include "tools/scalesim/generic_handlers.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

constexpr int32_t kSales = SDK_DT_UP_DELETE_WATER_RECORD;
// The three commands of the sale records: kCount asks how many records the scale holds, kUpload
// fetches them in batches and kDelete clears them. The tests below find each one among the frames
// the emulator received by these values.
constexpr uint16_t kCount = 0x6553, kUpload = 0x6554, kDelete = 0xD552;

// Header line of the eight-digit layout. kHeader6 stops after Department, so AuthorID, BarCodeID
// and NumberDecimalPlaces appear only in this layout.
const std::string kHeader8 =
    "LFCode\tUnitPrice\tTotalPrice\tWeight\tNumber\tUnitID\tDecimalPlaces\tOperationerID\tSaleTime\tIP\t"
    "ProductName\tDepartment\tAuthorID\tBarCodeID\tNumberDecimalPlaces";
const std::string kHeader6 =
    "LFCode\tUnitPrice\tTotalPrice\tWeight\tNumber\tUnitID\tDecimalPlaces\tOperationerID\tSaleTime\tIP\t"
    "ProductName\tDepartment";

// An 8-digit sale with the given price decimals and sale time.
TMyBytes Sale8(const std::string& decimals, const std::string& time = "24 05 17 09 03 07")
{
    // Offsets traced to the expected lines. Offset 0 is the code (0x3039 = 12345). Offset 4 is the
    // unit price (0x4D2 = 1234, shown as 12.34 with decimals "02"). Offset 8 is the total, read
    // unsigned (0xFFFFFFFF gives 42949672.95). Offset 12 is the weight, read signed with three
    // decimals (0xFFFFFC18 = -1000 gives -1). Offset 16 is the number, read signed (-1). Offset 21
    // holds the price decimals and offset 24 the sale time as six BCD bytes.
    TMyBytes r = Record(128, {{0, "00 00 30 39"},
                              {4, "00 00 04 D2"},
                              {8, "FF FF FF FF"},
                              {12, "FF FF FC 18"},
                              {16, "FF FF FF FF"},
                              {20, "01"},
                              {21, decimals},
                              {22, "00 07"},
                              {24, time},
                              {30, "0A 00 00 01"},
                              {75, "00 03"},
                              {119, "03"},
                              {120, "11 22"}});
    // The text reaches the ProductName column unchanged, braces included.
    PutText(r, 34, "Pork{$0D}ribs");
    PutText(r, 77, "OP1");
    PutText(r, 87, "2100123");
    return r;
}

TMyBytes Sale6(const std::string& decimals)
{
    // After a three-byte BCD code (01 23 45 exports as 12345), every field sits one byte earlier
    // than in Sale8. The total 0x1000 = 4096 shows as 40.96 with decimals "02", and the operator
    // bytes 01 00 show as 256.
    TMyBytes r = Record(128, {{0, "01 23 45"},
                              {3, "00 00 04 D2"},
                              {7, "00 00 10 00"},
                              {11, "00 00 04 D2"},
                              {15, "00 00 00 02"},
                              {19, "02"},
                              {20, decimals},
                              {21, "01 00"},
                              {23, "99 12 31 23 59 59"},
                              {29, "0A 00 00 01"},
                              {74, "00 0C"},
                              {76, "FF"}});
    PutText(r, 33, "Apples");
    return r;
}

class SaleRecordsTest : public RecordsTest {};

TEST_F(SaleRecordsTest, OneLinePerRecordInBothLayouts)
{
    // The IP column of every expected line is the emulated scale's address.
    const std::string ip = ScaleAddress();
    struct Case {
        bool sixDigits;
        TMyBytes record;
        std::string line;
    };
    // A BCD month of 13, or a month byte that is not BCD such as 0x0A, gives the 1899-12-30
    // 00:00:00 fallback. The all-zero record gives the same time, with every number as 0 and every
    // text empty.
    const Case cases[] = {
        {false, Sale8("02"),
         "12345\t12.34\t42949672.95\t-1\t-1\t1\t2\t7\t2024-05-17 09:03:07\t" + ip +
             "\tPork{$0D}ribs\t3\tOP1\t2100123\t3\t"},
        {false, Sale8("03"),
         "12345\t1.234\t4294967.295\t-1\t-1\t1\t3\t7\t2024-05-17 09:03:07\t" + ip +
             "\tPork{$0D}ribs\t3\tOP1\t2100123\t3\t"},
        {false, Sale8("00", "24 13 01 00 00 00"),
         "12345\t1234\t4294967295\t-1\t-1\t1\t0\t7\t1899-12-30 00:00:00\t" + ip +
             "\tPork{$0D}ribs\t3\tOP1\t2100123\t3\t"},
        {false, Sale8("02", "24 0A 01 00 00 00"),
         "12345\t12.34\t42949672.95\t-1\t-1\t1\t2\t7\t1899-12-30 00:00:00\t" + ip +
             "\tPork{$0D}ribs\t3\tOP1\t2100123\t3\t"},
        {false, TMyBytes(128, 0), "0\t0\t0\t0\t0\t0\t0\t0\t1899-12-30 00:00:00\t" + ip + "\t\t0\t\t\t0\t"},
        {true, Sale6("02"),
         "12345\t12.34\t40.96\t1.234\t2\t2\t2\t256\t2099-12-31 23:59:59\t" + ip + "\tApples\t12\t"},
        {true, Sale6("03"),
         "12345\t1.234\t4.096\t1.234\t2\t2\t3\t256\t2099-12-31 23:59:59\t" + ip + "\tApples\t12\t"},
    };
    for (const Case& c : cases) {
        // UseSixDigitScale is never undone inside the loop, so the six-digit cases must come after
        // all the eight-digit ones.
        if (c.sixDigits) UseSixDigitScale();
        Keep(kSales, {c.record});
        // The file is expected to hold exactly the header and one line, so each run rewrites it
        // instead of appending to it.
        EXPECT_EQ(Last(RunTask(ptUp, kSales, ExportFile("sales.txt"))), TTriple(0, 1, 1));
        EXPECT_EQ(ExportLines("sales.txt"),
                  (std::vector<std::string>{c.sixDigits ? kHeader6 : kHeader8, c.line}));
    }
}

TEST_F(SaleRecordsTest, CountRequestComesFirstOnItsOwnAndBoundsTheUpload)
{
    const TMyBytes record = Sale8("02");
    // Sixteen records at seven per answer take three batches (7, 7 and 2), which is why three
    // kUpload commands are expected below.
    Keep(kSales, std::vector<TMyBytes>(16, record));
    const auto reports = RunTask(ptUp, kSales, ExportFile("sales.txt"));
    // The first report already carries the total of 16, so the count is known before any batch is
    // asked for. The file then holds the header plus 16 lines.
    EXPECT_EQ(reports.front(), TTriple(1, 0, 16));
    EXPECT_EQ(Last(reports), TTriple(0, 16, 16));
    EXPECT_EQ(ExportLines("sales.txt").size(), 17u);

    // Device number 0 on the count request, the scale's own on the batches (7 records per answer).
    const auto frames = scales_[0].Received();
    std::vector<uint16_t> commands;
    for (const auto& frame : frames) {
        const TSttpHeadInfo head = TSttpProtocol::GetHeadInfo(frame.Frame);
        // Identity frames are skipped so that the list holds only the count and batch commands, in
        // the order they were sent.
        if (head.CMD == kCmdIdentity) continue;
        commands.push_back(head.CMD);
        EXPECT_EQ(head.DeviceID, head.CMD == kCount ? 0 : scales_[0].DeviceNumber());
    }
    EXPECT_EQ(commands, (std::vector<uint16_t>{kCount, kUpload, kUpload, kUpload}));
}

TEST_F(SaleRecordsTest, FailedCountEndsAtOnce)
{
    Keep(kSales, {Sale8("02")});
    // The count fails in three ways: no answer, an error answer with code 1, and an answer of only
    // 3 bytes. Each run gives exactly a start report and a final 0 with 0 of 0, so nothing is
    // fetched.
    for (const TSimFault& fault :
         {TSimFault::Drop(kCount), TSimFault::Error(1, kCount), TSimFault::ShortData(3, kCount)}) {
        scales_[0].Faults().Clear();
        // Clearing the received frames for each case lets the kUpload check below see only this
        // run.
        scales_[0].ClearReceived();
        scales_[0].Faults().Add(fault);
        EXPECT_EQ(RunTask(ptUp, kSales, ExportFile("sales.txt")),
                  (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));
        EXPECT_EQ(ExportLines("sales.txt"), (std::vector<std::string>{kHeader8}));
        EXPECT_TRUE(Received(kUpload).empty());
    }
}

TEST_F(SaleRecordsTest, FaultsKeepWhatCameBefore)
{
    const TMyBytes record = Sale8("02");
    struct Case {
        const char* what;
        TSimFault fault;
        size_t stored;
        TTriple last;
        size_t lines;  // data lines in the export file
    };
    // Skip = 1 lets the first answer of seven records through and faults the second. Code 1 ends
    // the job with 265, and the delete test below gives 268 for code 4, so the final code is 264
    // plus the scale's code.
    TSimFault errorSecond = TSimFault::Error(1, kUpload);
    errorSecond.Skip = 1;
    TSimFault silentSecond = TSimFault::Drop(kUpload);
    silentSecond.Skip = 1;
    // ShortData(7 * 128 - 1) leaves 895 bytes: six whole records and 127 bytes of the seventh, so
    // six lines are exported. Truncate(16 + 320) leaves 320 record bytes, two and a half records
    // of 128, so two lines are exported. Both cases end with 260.
    const Case cases[] = {
        // The scale's "no more" is its error answer: its code, with the records so far.
        {"error answer", errorSecond, 10, {265, 7, 10}, 7},
        {"silence", silentSecond, 10, {280, 2, 10}, 7},
        // A record short by one byte is dropped; the count then is never reached.
        {"short by one byte", TSimFault::ShortData(7 * 128 - 1, kUpload), 7, {260, 6, 7}, 6},
        // The header claims seven records, the frame carries two and a half.
        {"claims more than it carries", TSimFault::Truncate(16 + 320, kUpload), 7, {260, 2, 7}, 2},
        // The count claims more than the scale has.
        {"count of 65535", PatchAnswer(kCount, "00 00 FF FF"), 3, {260, 3, 65535}, 3},
    };
    for (const Case& c : cases) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        // Each case stores its own number of records, which the count request reports as the total
        // (10, 7 and 3), except where the answer is patched to 65535.
        Keep(kSales, std::vector<TMyBytes>(c.stored, record));
        EXPECT_EQ(Last(RunTask(ptUp, kSales, ExportFile("sales.txt"))), c.last) << c.what;
        EXPECT_EQ(ExportLines("sales.txt").size(), c.lines + 1) << c.what;
    }

    // An answer with another command.
    scales_[0].Faults().Clear();
    scales_[0].SetHandler(
        kUpload, [](sim::TSimScale& scale, const sim::TSimRequest& request) -> std::vector<TMyBytes> {
            return {scale.Reply(request, 0x6555, TMyBytes{0})};
        });
    // The last Keep left three records, so the total is 3. An answer carrying 0x6555 instead of
    // kUpload exports nothing and ends with 277.
    EXPECT_EQ(Last(RunTask(ptUp, kSales, ExportFile("sales.txt"))), TTriple(277, 0, 3));
}

TEST_F(SaleRecordsTest, DeleteClearsTheSales)
{
    Keep(kSales, {Sale8("02"), Sale8("02")});
    // Two records are cleared by a single delete step, not one step per record, and the request
    // carries no data.
    EXPECT_EQ(RunTask(ptDel, kSales), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(scales_[0].Store().Count(kSales), 0u);
    ASSERT_EQ(Received(kDelete).size(), 1u);
    EXPECT_TRUE(Received(kDelete)[0].Data.empty());

    // Answers for an older packet are waited past while retries last.
    scales_[0].SetHandler(kDelete, sim::StaleThenAckHandler(2));
    // With two stale answers the job waits past them and ends with 0. With twenty, the retries run
    // out first and the job ends with 263 at 1 of 1.
    EXPECT_EQ(Last(RunTask(ptDel, kSales)), TTriple(0, 1, 1));
    scales_[0].SetHandler(kDelete, sim::StaleThenAckHandler(20));
    EXPECT_EQ(Last(RunTask(ptDel, kSales)), TTriple(263, 1, 1));
    scales_[0].SetHandler(kDelete, {});
    // Error code 4 on the delete ends with 268, which is 264 plus the scale's code.
    scales_[0].Faults().Add(TSimFault::Error(4, kDelete));
    EXPECT_EQ(Last(RunTask(ptDel, kSales)), TTriple(268, 1, 1));
}

TEST_F(SaleRecordsTest, BoardWithoutLayoutSendsNothing)
{
    UseBoardWithoutLayout();
    Keep(kSales, {Sale8("02")});
    // A board without a layout ends with 293 before the count request, so neither command reaches
    // the scale.
    EXPECT_EQ(Last(RunTask(ptUp, kSales, ExportFile("sales.txt"))), TTriple(293, 0, 0));
    EXPECT_TRUE(Received(kCount).empty());
    EXPECT_TRUE(Received(kUpload).empty());
}

}  // namespace
}  // namespace scalink::test
