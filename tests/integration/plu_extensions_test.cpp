// PLU extras, trays, advance barcodes and point PLUs against an emulated scale: the packets byte
// for byte, the progress they report, and the files an upload writes.
#include "integration/tables_fixture.h"

#include <string>

namespace scalink::test {
namespace {

// Drives the task engine through RunTask for four item types beyond the plain PLU: PLU extras,
// trays, advance barcodes and point PLUs. Each test builds an import file, runs a download, upload
// or delete on the first emulated scale, and checks three things: the sequence of progress
// triples, the frames the scale received, fetched by command code, and the export lines. In each
// triple the first value is 1 while the task runs and 0 or an error code at the end. The clock
// command code selects the clock frame that a PLU-extra download sends before its record.
constexpr uint16_t kCmdClock = 0xD52F;

// Adds a builder for one-column import files to the tables fixture.
class PLUExtensionsTest : public TablesTest {
protected:
    // An import file of one column: the header, then one value a line.
    std::u16string Rows(const std::string& name, const std::string& header,
                        const std::vector<std::string>& values)
    {
        // Each value goes in a row of its own, so N values give a file of N data lines under the
        // one header.
        std::vector<TTextRow> rows;
        for (const std::string& value : values) rows.push_back({value});
        return ImportFile(name, {header}, rows);
    }
};

TEST_F(PLUExtensionsTest, PLUExtraRoundTrip)
{
    const auto file = ImportFile(
        "extra.txt",
        {"LFCode", "discountFlag1", "discountUnitPrice1", "discountStartDate1", "discountWeekMask5"},
        {{"7", "1", "12346", "2024-05-06 07:08", "127"}});
    // One record gives three reports: the start, one after the record packet, and the final 0,
    // each counted out of 1.
    EXPECT_EQ(RunTask(ptDown, SDK_DT_PLU_EXTRA, file),
              (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    // The clock is set first, then the record goes in one packet; both with package number 0.
    const auto clock = Received(kCmdClock);
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_EQ(clock[0].Head.PackageNO, 0);
    const auto frames = Received(0xD538);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Head.PackageNO, 0);
    TMyBytes record(512, 0);
    // LFCode 7 fills bytes 0 to 3 big-endian, so only byte 3 is set.
    record[3] = 7;
    record[5] = 1;
    // discountUnitPrice1 is read as thousandths, so 12346 means 12.346; it is kept with two
    // decimals as BCD 12 35, and the upload below gives it back as 12350.
    record[10] = 0x12, record[11] = 0x35;  // 12.35 at 2 decimals
    // BCD, one byte each for the two halves of the year, then month, day, hour and minute.
    const TMyBytes date = {0x20, 0x24, 0x05, 0x06, 0x07, 0x08};
    std::copy(date.begin(), date.end(), record.begin() + 16);
    // discountWeekMask5 is the single byte at 124, holding 127.
    record[124] = 127;
    EXPECT_EQ(frames[0].Data, record);

    EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_PLU_EXTRA, ExportFile("extra_out.txt"))), TTriple(0, 1, 1));
    const auto lines = ExportLines("extra_out.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0].rfind("LFCode\tdiscountStrategy\tdiscountFlag1\tdiscountUnitPrice1\tdiscountUnitRate1\t", 0),
        0u);
    // The record's reserve bytes get no export column.
    EXPECT_EQ(lines[0].find("Reserve"), std::string::npos);
    // The stored date comes back with seconds 01, while the date bytes that were never set come
    // back as 1899-12-30 00:00:00.
    EXPECT_EQ(lines[1].rfind("7\t0\t1\t12350\t0\t2024-05-06 07:08:01\t1899-12-30 00:00:00\t0\t", 0), 0u);
    EXPECT_EQ(Received(0x6538)[0].Data, (TMyBytes{0x00, 0x01}));

    EXPECT_EQ(RunTask(ptDel, SDK_DT_PLU_EXTRA), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    // Delete empties the scale's PLU-extra table.
    EXPECT_TRUE(Stored(SDK_DT_PLU_EXTRA).empty());
}

TEST_F(PLUExtensionsTest, TraysGoFourToAPacket)
{
    std::vector<TTextRow> rows;
    for (int id = 1; id <= 5; ++id) rows.push_back({std::to_string(id), "tray " + std::to_string(id), "250"});
    const auto file = ImportFile("trays.txt", {"ID", "describe", "tareWeight1"}, rows);
    EXPECT_EQ(RunTask(ptDown, SDK_DT_TRAY, file),
              (std::vector<TTriple>{{1, 0, 5}, {1, 4, 5}, {1, 5, 5}, {0, 5, 5}}));
    const auto frames = Received(0x400A);
    ASSERT_EQ(frames.size(), 2u);
    // Param numbers the packet, so the fifth tray travels alone in packet 1, still padded to 512
    // bytes.
    EXPECT_EQ(frames[1].Head.Param, 1);
    ASSERT_EQ(frames[1].Data.size(), 512u);
    TMyBytes fifth(512, 0);
    fifth[3] = 5;
    const std::string describe = "tray 5";
    std::copy(describe.begin(), describe.end(), fifth.begin() + 5);
    // 250 fits in the low byte of the four-byte field, so byte 63 stays 0 and byte 64 holds 250.
    fifth[63] = 0, fifth[64] = 250;  // tareWeight1 at 61, big-endian
    EXPECT_EQ(frames[1].Data, fifth);

    // Upload: the count, then two pages (4 trays and 1).
    EXPECT_EQ(RunTask(ptUp, SDK_DT_TRAY, ExportFile("trays_out.txt")),
              (std::vector<TTriple>{
                  {1, 0, 0}, {1, 0, 5}, {1, 1, 5}, {1, 2, 5}, {1, 3, 5}, {1, 4, 5}, {1, 5, 5}, {0, 5, 5}}));
    const auto lines = ExportLines("trays_out.txt");
    // The header plus five trays; columns absent from the import, such as mode and depth, come
    // back as 0.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "ID\tmode\tdescribe\tdepth\twidth\tbottom\theight\ttareWeight1\ttareWeight2");
    EXPECT_EQ(lines[5], "5\t0\ttray 5\t0\t0\t0\t0\t250\t0");
    const auto requests = Received(0x500A);
    ASSERT_EQ(requests.size(), 3u);
    // Param 0 is the count request, so the second page goes out with Param 2.
    EXPECT_EQ(requests[2].Head.Param, 2);

    // Deleted: a count of 0 ends the upload at once.
    EXPECT_EQ(Last(RunTask(ptDel, SDK_DT_TRAY)), TTriple(0, 1, 1));
    // With no trays the task reports only its start and its end, at 0 of 0.
    EXPECT_EQ(RunTask(ptUp, SDK_DT_TRAY, ExportFile("none.txt")),
              (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));

    // A sixth row with a value too few stops before its packet.
    rows.push_back({"6", "short"});
    EXPECT_EQ(
        Last(RunTask(ptDown, SDK_DT_TRAY, ImportFile("bad.txt", {"ID", "describe", "tareWeight1"}, rows))),
        TTriple(259, 5, 6));
}

TEST_F(PLUExtensionsTest, TrayCountAnswersOfTwoAnd512BytesAndShorter)
{
    // The count answer is tried at 2 bytes, at 512 bytes, and as a single byte that cannot hold a
    // count.
    for (size_t size : {2u, 512u, 1u}) {
        scales_[0].SetHandler(0x500A, [size](sim::TSimScale& scale, const sim::TSimRequest& request) {
            TMyBytes payload(size, 0);
            payload[0] = size > 1 ? 0 : 9;
            // For the count request (Param 0), the first two bytes give a count of 1.
            if (size > 1) payload[1] = request.Head.Param == 0 ? 1 : 0;
            // Page requests get one 512-byte tray record whose ID is 9.
            if (request.Head.Param != 0) payload.assign(512, 0), payload[3] = 9;
            return std::vector<TMyBytes>{scale.Reply(request, 0x500A, payload)};
        });
        const auto reports = RunTask(ptUp, SDK_DT_TRAY, ExportFile("count.txt"));
        if (size == 1) {
            // A one-byte count answer ends the upload with SDK_ERR_TRAY_FORM at 0 of 0.
            EXPECT_EQ(Last(reports), TTriple(SDK_ERR_TRAY_FORM, 0, 0));
        } else {
            EXPECT_EQ(Last(reports), TTriple(0, 1, 1)) << size;
            // Both accepted sizes read a count of 1 and export the tray with ID 9.
            EXPECT_EQ(ExportLines("count.txt")[1].substr(0, 2), "9\t");
        }
    }
}

TEST_F(PLUExtensionsTest, AdvanceBarcodesPackAndComeBackNumbered)
{
    const std::string value(500, 'v');
    const std::string third(500, 'w');
    // The IDs given here, x and blank, are not used: the frames are numbered from 100.
    const auto file = ImportFile("ab.txt", {"ID", "Value"}, {{"x", value}, {"", value}, {"", third}});
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_ADVANCE_BARCODE, file)), TTriple(0, 2, 2));
    const auto frames = Received(0xD536);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Head.Param, 100);
    EXPECT_EQ(frames[0].Head.PackageNO, 0);
    // Two 500-byte values, each with a two-byte length, make 2 + 2 × 502 = 1006 bytes. A third
    // value would go past 1024 bytes, so it goes in the second frame.
    EXPECT_EQ(frames[0].Data.size(), 1006u);
    EXPECT_EQ(TMyBytes(frames[0].Data.begin(), frames[0].Data.begin() + 4),
              (TMyBytes{0x00, 0x96, 0x01, 0xF4}));
    // The second frame starts at value 102 and carries package number 1.
    EXPECT_EQ(frames[1].Head.Param, 102);
    EXPECT_EQ(frames[1].Head.PackageNO, 1);
    EXPECT_EQ(frames[1].Data.size(), 504u);

    const auto reports = RunTask(ptUp, SDK_DT_ADVANCE_BARCODE, ExportFile("ab_out.txt"));
    // The upload reports 51 values, IDs 100 to 150, the unset ones included.
    EXPECT_EQ(Last(reports), TTriple(0, 51, 51));
    const auto lines = ExportLines("ab_out.txt");
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "ID\tValue");
    EXPECT_EQ(lines[1], "100\t" + value);
    EXPECT_EQ(lines[3], "102\t" + third);
    // IDs after the three downloaded values come back with an empty value.
    EXPECT_EQ(lines[4], "103\t");
    EXPECT_EQ(lines[51], "150\t");
    // The first answer carries values 100 and 101 (1006 bytes); the next request asks from 102.
    EXPECT_EQ(Received(0x6536)[1].Head.Param, 102);
}

TEST_F(PLUExtensionsTest, AdvanceBarcodeFaults)
{
    // A value over 1020 bytes fits no packet: nothing is sent.
    const auto file = ImportFile("long.txt", {"ID", "Value"}, {{"", "ok"}, {"", std::string(1021, 'L')}});
    // The oversized value is found before anything is sent, so the task ends with
    // SDK_ERR_VALUE_TOO_LONG at 2 of 2 and even the short first value stays unsent.
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_ADVANCE_BARCODE, file)), TTriple(SDK_ERR_VALUE_TOO_LONG, 2, 2));
    EXPECT_TRUE(Received(0xD536).empty());
    const auto exact = ImportFile("exact.txt", {"ID", "Value"}, {{"", std::string(1020, 'E')}});
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_ADVANCE_BARCODE, exact)), TTriple(0, 1, 1));
    // The two leading bytes, a two-byte length and 1020 bytes of value fill exactly 1024 bytes.
    EXPECT_EQ(Received(0xD536).back().Data.size(), 1024u);

    // An answer without values ends the upload instead of asking again for ever; a value cut by the
    // end of the answer is left out.
    for (const TMyBytes& payload : {TMyBytes{0x00, 0x96}, TMyBytes{0x00, 0x96, 0x00, 0x09, 'a', 'b'}}) {
        scales_[0].SetHandler(0x6536, [payload](sim::TSimScale& scale, const sim::TSimRequest& request) {
            // Every upload request gets this same answer, so a client that kept asking would never
            // finish.
            return std::vector<TMyBytes>{scale.Reply(request, kCmdSuccess, payload)};
        });
        EXPECT_EQ(Last(RunTask(ptUp, SDK_DT_ADVANCE_BARCODE, ExportFile("empty.txt"))),
                  TTriple(SDK_ERR_SHORT_DATA, 0, 51));
        EXPECT_EQ(ExportLines("empty.txt"), (std::vector<std::string>{"ID\tValue"}));
    }
}

TEST_F(PLUExtensionsTest, PointPLUsGo256ToAPacket)
{
    std::vector<std::string> numbers;
    // Row 2 holds 12a, which is not a number.
    for (int n = 1; n <= 300; ++n) numbers.push_back(n == 2 ? "12a" : std::to_string(n));
    EXPECT_EQ(Last(RunTask(ptDown, SDK_DT_POINT_PLU, Rows("points.txt", "LFCode", numbers))),
              TTriple(0, 2, 2));
    const auto frames = Received(0x4012);
    ASSERT_EQ(frames.size(), 2u);
    // 256 numbers of 4 bytes fill a 1024-byte packet, and the other 44 take 176 bytes.
    ASSERT_EQ(frames[0].Data.size(), 1024u);
    EXPECT_EQ(frames[1].Data.size(), 176u);
    EXPECT_EQ(frames[1].Head.Param, 1);
    EXPECT_EQ(frames[1].Head.PackageNO, 1);
    EXPECT_EQ(TMyBytes(frames[0].Data.begin(), frames[0].Data.begin() + 12),
              (TMyBytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}));
    // The last number, 300, is 0x012C.
    EXPECT_EQ(TMyBytes(frames[1].Data.end() - 4, frames[1].Data.end()), (TMyBytes{0, 0, 0x01, 0x2C}));

    // A header alone sends nothing.
    EXPECT_EQ(RunTask(ptDown, SDK_DT_POINT_PLU, Rows("none.txt", "LFCode", {})),
              (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace scalink::test
