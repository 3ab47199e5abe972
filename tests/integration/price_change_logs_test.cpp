// Price-change logs (data types 24 and 45) and the operation log (21) against an emulated scale:
// one export line per record and layout, the empty-log rule, the 8000 cap, the end of a log, the
// faults of a record log, and the delete.
#include "integration/records_fixture.h"

#include "tools/scalesim/generic_handlers.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

// The two price-log types share the empty-log rule and the delete. The operation log 21 is checked
// against the same 8000 cap but has no source-zero rule.
constexpr int32_t kPriceLog = SDK_DT_CHANGE_PRICE_LOG;
constexpr int32_t kPriceLog45 = SDK_DT_MULTI_DEVICE_CHANGE_PRICE_LOG;
constexpr int32_t kOperationLog = SDK_DT_LOG;

// Each export starts with its header line. The 45 header is the 24 header plus five more columns,
// so a change to kHeader24 moves both.
const std::string kHeader24 = "IP\tSrc\tType\tLfCode\tValue\tDateTime\tClerk";
const std::string kHeader45 =
    kHeader24 + "\tOriginalUnitPrice\tDiscountedUnitPrice\tName\ttotalPrice\ttotalPriceBeforeDiscount";
const std::string kHeader21 = "IP\tPort\tcmd\tDateTime";
const std::string kWhen = "18 05 11 09 03 07";  // 2024-05-17 09:03:07

// A 32-byte record in the 8-digit type-24 layout: source at 0, type at 1, a four-byte code at 2
// (12345), a signed value at 6, the time at 10 and the clerk at 16. With two decimals the default
// value 00 00 04 D2 (1234) exports as 12.34 and FF FF FF 9C (-100) as -1. A zero source or a zero
// value exports as a blank column.
TMyBytes Change8(const std::string& src, const std::string& value = "00 00 04 D2")
{
    return Record(32,
                  {{0, src}, {1, "02"}, {2, "00 00 30 39"}, {6, value}, {10, kWhen}, {16, "03"}, {17, "EE"}});
}

// A 256-byte type-45 record. The six-byte price fields read as decimal digits: 12 34 at 17 gives
// 12.34 with two decimals and 1.234 with three, and 01 23 45 at 129 gives 123.45 or 12.345. The
// value -100 at 6 exports as -1 under either setting, the clerk at 16 is 4, and the name text sits
// at 29.
TMyBytes Change45(const std::string& src)
{
    TMyBytes r = Record(256, {{0, src},
                              {1, "01"},
                              {2, "00 00 00 07"},
                              {6, "FF FF FF 9C"},
                              {10, kWhen},
                              {16, "04"},
                              {17, "00 00 00 00 12 34"},
                              {23, "00 00 00 00 10 00"},
                              {129, "00 00 00 01 23 45"},
                              {135, "00 00 00 00 00 05"},
                              {141, "FF"}});
    PutText(r, 29, "Pork ribs");
    return r;
}

class PriceChangeLogsTest : public RecordsTest {
protected:
    // Reads scale 0's identity back before changing the decimals, so its other identity fields are
    // kept.
    void UnitPriceDot(uint8_t dot)
    {
        sim::TSimIdentity identity = scales_[0].Identity();
        identity.UnitPriceDot = dot;
        scales_[0].SetIdentity(identity);
    }
};

TEST_F(PriceChangeLogsTest, OneLinePerRecordAndLayout)
{
    const std::string ip = ScaleAddress();
    // Six-digit layout: the code is seven text characters at 2, the value sits at 9 (100, shown as
    // 1), the time at 13 and the clerk at 19. A code of "0" padded with blanks exports as an empty
    // LfCode column.
    TMyBytes change6 =
        Record(32, {{0, "01"}, {1, "01"}, {9, "00 00 00 64"}, {13, kWhen}, {19, "05"}, {20, "EE"}});
    PutText(change6, 2, "0012345");
    TMyBytes zeroCode6 = change6;
    PutText(zeroCode6, 2, "0      ");
    struct Case {
        const char* what;
        int32_t dataType;
        bool sixDigits;
        uint8_t unitPriceDot;
        std::vector<TMyBytes> records;
        std::vector<std::string> lines;  // the header included
    };
    // For 21, the address C0 A8 01 14 prints dotted, the port 00 00 1B 59 prints as 7001, and the
    // command stays hex text. The third record is zero except for its command, so it keeps port 0
    // and leaves the address and time blank.
    const Case cases[] = {
        {"24, 8 digits",
         kPriceLog,
         false,
         2,
         {Change8("01"), Change8("00", "00 00 00 00"), Change8("01", "FF FF FF 9C")},
         {kHeader24, ip + "\t1\t2\t12345\t12.34\t2024-05-17 09:03:07\t3",
          ip + "\t\t2\t12345\t\t2024-05-17 09:03:07\t3", ip + "\t1\t2\t12345\t-1\t2024-05-17 09:03:07\t3"}},
        {"24, 6 digits",
         kPriceLog,
         true,
         2,
         {change6, zeroCode6},
         {kHeader24, ip + "\t1\t1\t0012345\t1\t2024-05-17 09:03:07\t5",
          ip + "\t1\t1\t\t1\t2024-05-17 09:03:07\t5"}},
        {"45, 2 decimals",
         kPriceLog45,
         false,
         2,
         {Change45("01")},
         {kHeader45, ip + "\t1\t1\t7\t-1\t2024-05-17 09:03:07\t4\t12.34\t10\tPork ribs\t123.45\t0.05"}},
        {"45, 3 decimals",
         kPriceLog45,
         false,
         3,
         {Change45("02")},
         {kHeader45, ip + "\t2\t1\t7\t-1\t2024-05-17 09:03:07\t4\t1.234\t1\tPork ribs\t12.345\t0.005"}},
        // An all-zero operation record trims to "0" and is counted, not written.
        {"21",
         kOperationLog,
         false,
         2,
         {Record(32, {{0, "C0 A8 01 14"}, {4, "00 00 1B 59"}, {8, "D5 20"}, {10, kWhen}, {16, "EE"}}),
          TMyBytes(32, 0), Record(32, {{8, "00 05"}})},
         {kHeader21, "192.168.1.20\t7001\tD5 20\t2024-05-17 09:03:07", "\t0\t00 05\t"}},
    };
    for (const Case& c : cases) {
        if (c.sixDigits) UseSixDigitScale();
        UnitPriceDot(c.unitPriceDot);
        // Keep clears this data type's store first, so each case starts from exactly its own
        // records.
        Keep(c.dataType, c.records);
        const auto n = static_cast<uint32_t>(c.records.size());
        // The last report is (result, records counted, total). These uploads report 8000, the cap,
        // as the total whatever the record count, and n includes the all-zero operation record
        // that writes no line.
        EXPECT_EQ(Last(RunTask(ptUp, c.dataType, ExportFile("log.txt"))), TTriple(0, n, 8000)) << c.what;
        EXPECT_EQ(ExportLines("log.txt"), c.lines) << c.what;
    }
}

TEST_F(PriceChangeLogsTest, FirstRecordWithSourceZeroIsAnEmptyLog)
{
    for (const int32_t dataType : {kPriceLog, kPriceLog45}) {
        Keep(dataType, {dataType == kPriceLog ? Change8("00") : Change45("00"),
                        dataType == kPriceLog ? Change8("01") : Change45("01")});
        // A zero source in the first record ends the upload at once: a report of zero records with
        // the total dropping from 8000 to 0, then success. The file gets only its header, and the
        // second record with source 01 is never written.
        EXPECT_EQ(RunTask(ptUp, dataType, ExportFile("log.txt")),
                  (std::vector<TTriple>{{1, 0, 8000}, {1, 0, 0}, {0, 0, 0}}));
        EXPECT_EQ(ExportLines("log.txt").size(), 1u);
    }
    // The operation log has no such rule.
    Keep(kOperationLog, {Record(32, {{4, "00 00 00 01"}})});
    EXPECT_EQ(Last(RunTask(ptUp, kOperationLog, ExportFile("log.txt"))), TTriple(0, 1, 8000));
}

TEST_F(PriceChangeLogsTest, UploadsStopAt8000InsideAnAnswer)
{
    for (const int32_t dataType : {kPriceLog, kOperationLog}) {
        scales_[0].ClearReceived();
        // The store holds ten records more than the cap, and none of the extra ten may reach the
        // file.
        Keep(dataType, std::vector<TMyBytes>(8010, Record(32, {{0, "01"}, {4, "00 00 00 01"}})));
        const auto reports = RunTask(ptUp, dataType, ExportFile("log.txt"));
        // The next-to-last report already stands at 8000 of 8000, and the file holds 8000 lines
        // plus the header.
        EXPECT_EQ(reports[reports.size() - 2], TTriple(1, 8000, 8000));
        EXPECT_EQ(Last(reports), TTriple(0, 8000, 8000));
        EXPECT_EQ(ExportLines("log.txt").size(), 8001u);
        // 30 records to an answer: the 267th answer is cut after its 20th record.
        EXPECT_EQ(Received(dataType == kPriceLog ? 0x65F1 : 0x65F0).size(), 267u);
    }
}

TEST_F(PriceChangeLogsTest, FaultsKeepWhatCameBefore)
{
    // Forty records: the first answer carries 30 and the second 10, so a fault on the second
    // answer keeps 30 lines and a fault on the first keeps none.
    const std::vector<TMyBytes> log(40, Change8("01"));
    struct Case {
        const char* what;
        TSimFault fault;
        TTriple last;
        size_t lines;
    };
    // Setting Skip to 1 lets the first answer to the command through, so the fault hits the
    // second.
    auto second = [](TSimFault fault) {
        fault.Skip = 1;
        return fault;
    };
    // Error answers give 264 plus the scale's error number (1 gives 265, 3 gives 267). Silence
    // gives 280, and a frame too short to read gives 276. An answer one byte short loses only its
    // broken last record: 29 records from the first answer plus 10 from the second make 39.
    const Case cases[] = {
        {"the end: an answer without records", TSimFault::Delay(0, 0x65F1), {0, 40, 8000}, 40},
        {"the end: the scale's error answer", second(TSimFault::Error(3, 0x65F1)), {267, 30, 8000}, 30},
        {"error answer at the first step", TSimFault::Error(1, 0x65F1), {265, 0, 8000}, 0},
        {"silence mid-log", second(TSimFault::Drop(0x65F1)), {280, 2, 8000}, 30},
        {"short by one byte", TSimFault::ShortData(30 * 32 - 1, 0x65F1), {0, 39, 8000}, 39},
        {"claims more than it carries", TSimFault::Truncate(16 + 100, 0x65F1), {0, 6, 8000}, 6},
        {"a short frame", TSimFault::Truncate(12, 0x65F1), {276, 1, 8000}, 0},
    };
    for (const Case& c : cases) {
        // Each case clears the earlier fault and restores all 40 records, so it sees only its own
        // fault.
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(c.fault);
        Keep(kPriceLog, log);
        EXPECT_EQ(Last(RunTask(ptUp, kPriceLog, ExportFile("log.txt"))), c.last) << c.what;
        // There is always one more line than records, because the header is written even when no
        // record arrives.
        EXPECT_EQ(ExportLines("log.txt").size(), c.lines + 1) << c.what;
    }
}

TEST_F(PriceChangeLogsTest, EitherDeleteClearsBothForms)
{
    for (const int32_t dataType : {kPriceLog, kPriceLog45}) {
        // Both stores are refilled on each pass, so the delete of either type has records of both
        // forms to clear.
        Keep(kPriceLog, {Change8("01")});
        Keep(kPriceLog45, {Change45("01")});
        EXPECT_EQ(RunTask(ptDel, dataType), (std::vector<TTriple>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
        EXPECT_EQ(scales_[0].Store().Count(kPriceLog) + scales_[0].Store().Count(kPriceLog45), 0u);
    }
    // Two deletes sent one 0xD553 command each, and each emptied both stores.
    EXPECT_EQ(Received(0xD553).size(), 2u);
    // The delete command now gets stale answers first, and the task ends with 263 after a count of
    // 1 instead of succeeding.
    scales_[0].SetHandler(0xD553, sim::StaleThenAckHandler(20));
    EXPECT_EQ(Last(RunTask(ptDel, kPriceLog)), TTriple(263, 1, 0));
}

TEST_F(PriceChangeLogsTest, UpChangePriceLogClearsOnlyAfterACompleteUpload)
{
    const std::u16string file = ExportFile("prices.txt");
    Keep(kPriceLog, {Change8("01"), Change8("02")});
    // The one-call upload returns 0 after writing the header and both records. It then sends a
    // single delete, so the scale's log is empty afterwards.
    EXPECT_EQ(SDK_UpChangePriceLog(scales_.Addr(0), file.c_str()), 0);
    EXPECT_EQ(ExportLines("prices.txt").size(), 3u);
    EXPECT_EQ(Received(0xD553).size(), 1u);
    EXPECT_EQ(scales_[0].Store().Count(kPriceLog), 0u);

    // Ended by the scale's error answer or by silence: that code, and the log stays on the scale.
    const std::string file8 = (dir_ / "prices8.txt").string();
    // Each fault stops the upload before it is complete, so no delete goes out: the 0xD553 count
    // stays at the one from the successful call, and the record stays on the scale.
    for (const auto& [fault, code] :
         {std::pair{TSimFault::Error(1, 0x65F1), 265}, std::pair{TSimFault::Drop(0x65F1), 280}}) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(fault);
        Keep(kPriceLog, {Change8("01")});
        EXPECT_EQ(SDK_UpChangePriceLogA(scales_.Addr(0), file8.c_str()), code);
        EXPECT_EQ(Received(0xD553).size(), 1u);
        EXPECT_EQ(scales_[0].Store().Count(kPriceLog), 1u);
    }
    // An address where no scale answers returns -1 rather than one of the task codes.
    EXPECT_EQ(SDK_UpChangePriceLog(scales_.SilentAddr(), file.c_str()), -1);
}

TEST_F(PriceChangeLogsTest, BoardWithoutLayoutSendsNothing)
{
    UseBoardWithoutLayout();
    Keep(kPriceLog, {Change8("01")});
    // Board type 3 has no layout, so the task ends with 293 and a count of zero before any record
    // request is sent.
    EXPECT_EQ(Last(RunTask(ptUp, kPriceLog, ExportFile("log.txt"))), TTriple(293, 0, 0));
    EXPECT_TRUE(Received(0x65F1).empty());
}

}  // namespace
}  // namespace scalink::test
