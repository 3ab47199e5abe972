// Departments, custom barcodes, operators, currencies and the unit block against an emulated scale:
// slot placement, packing, exact records, round trips and the faults that matter.
#include "integration/tables_fixture.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class SlotTablesTest : public TablesTest {};

constexpr int32_t kDepartment = 1;
constexpr int32_t kUnit = 2;
constexpr int32_t kCustomBarcode = 4;
constexpr int32_t kOperator = 14;
constexpr int32_t kCurrency = 42;

// Forty bytes, more than the 30 that a department name keeps, so slot 99 holds only the first 30.
const std::string kLongName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 bytes

// Payload sizes of the received frames in order, used to check how slots are packed into packets.
std::vector<size_t> DataSizes(const std::vector<TFrame>& frames)
{
    std::vector<size_t> sizes;
    for (const TFrame& f : frames) sizes.push_back(f.Data.size());
    return sizes;
}

TEST_F(SlotTablesTest, DepartmentsArePlacedByIDAndEverySlotIsSent)
{
    // The second row with ID 5 is dropped and the first kept. IDs 0 and 100 fall outside 1 to 99,
    // and "x" is no number, so only slots 5 and 99 get names.
    const auto file = ImportFile("dept.txt", {"ID", "Name"},
                                 {{"5", "Apple"}, {"5", "Pear"}, {"0", "Zero"}, {"100", "Hundred"},
                                  {"x", "Bad"}, {"99", kLongName}});
    // Ninety-nine 64-byte slots make 6336 bytes. At 256 bytes (four slots) per packet, that is 24
    // full packets and one of 192 bytes (three slots), 25 in all.
    const auto reports = RunTask(ptDown, kDepartment, file);
    EXPECT_EQ(reports.size(), 27u);  // start, 25 packets, end
    // Progress moves by the four slots of each packet, not by import rows.
    EXPECT_EQ(reports[1], TTriple(1, 4, 99));
    EXPECT_EQ(Last(reports), TTriple(0, 99, 99));

    const auto frames = Received(0xD524);
    std::vector<size_t> sizes(24, 256);
    sizes.push_back(192);
    EXPECT_EQ(DataSizes(frames), sizes);
    // Packets are numbered from 0 in Param and addressed to the scale's device number.
    for (size_t p = 0; p < frames.size(); ++p) {
        EXPECT_EQ(frames[p].Head.Param, p);
        EXPECT_EQ(frames[p].Head.DeviceID, scales_[0].DeviceNumber());
    }
    const auto slots = Stored(kDepartment);
    ASSERT_EQ(slots.size(), 99u);
    for (size_t k = 0; k < slots.size(); ++k) {
        // Indexes are zero-based here: index 4 is ID 5 and index 98 is ID 99.
        const TMyBytes expected = k == 4 ? Text("Apple", 64) : k == 98 ? Text(kLongName.substr(0, 30), 64)
                                                                      : TMyBytes(64, 0);
        EXPECT_EQ(slots[k], expected) << "slot " << k + 1;
    }

    // Back from the scale: one line per slot, numbered 1 to 99.
    const auto up = RunTask(ptUp, kDepartment, ExportFile("dept_out.txt"));
    EXPECT_EQ(Last(up), TTriple(0, 99, 99));
    const auto lines = ExportLines("dept_out.txt");
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0], "ID\tName");
    EXPECT_EQ(lines[1], "1\t");
    EXPECT_EQ(lines[5], "5\tApple");
    EXPECT_EQ(lines[99], "99\t" + kLongName.substr(0, 30));
}

TEST_F(SlotTablesTest, FileWithoutAnyLineSendsNothing)
{
    // Without even a header there is no table to send: each slot table ends at once, successfully.
    struct Case {
        int32_t dataType;
        uint16_t downCmd;
    };
    const Case cases[] = {{kDepartment, 0xD524}, {kUnit, 0xD52D},      {kCustomBarcode, 0xD527},
                          {kOperator, 0xD560},   {kCurrency, 0xD539}, {3, 0xD522}};
    // The same empty file is sent as each data type, and the matching download command must never
    // appear.
    WriteFileBytes(dir_ / "empty.txt", "");
    for (const Case& c : cases) {
        EXPECT_EQ(RunTask(ptDown, c.dataType, U16(dir_ / "empty.txt")),
                  (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}))
            << c.dataType;
        EXPECT_TRUE(Received(c.downCmd).empty()) << c.dataType;
    }

    // A header alone clears the table: 99 empty slots.
    const auto header = ImportFile("header.txt", {"ID", "Name"}, {});
    // A header with no rows still sends all 99 slots blank, in the same 25 packets as a full
    // table.
    EXPECT_EQ(Last(RunTask(ptDown, kDepartment, header)), TTriple(0, 99, 99));
    EXPECT_EQ(Received(0xD524).size(), 25u);
}

TEST_F(SlotTablesTest, DepartmentFaults)
{
    const auto file = ImportFile("dept.txt", {"ID", "Name"}, {{"1", "A"}});
    // A 12-byte answer to the third packet.
    TSimFault truncate = TSimFault::Truncate(12, 0xD524);
    // Skip = 2 with Times = 1 cuts only the answer to the third packet. The job stops there with
    // 276, so no fourth packet is sent.
    truncate.Skip = 2;
    truncate.Times = 1;
    scales_[0].Faults().Add(truncate);
    EXPECT_EQ(Last(RunTask(ptDown, kDepartment, file)), TTriple(276, 3, 99));
    EXPECT_EQ(Received(0xD524).size(), 3u);

    // The scale refuses the second packet with reason 3: reported at the records sent so far.
    scales_[0].Faults().Clear();
    scales_[0].ClearReceived();
    TSimFault refuse = TSimFault::Error(3, 0xD524);
    refuse.Skip = 1;
    scales_[0].Faults().Add(refuse);
    // Code 3 gives 267. The 8 is the four slots of each of the two packets sent, the refused one
    // included.
    EXPECT_EQ(Last(RunTask(ptDown, kDepartment, file)), TTriple(267, 8, 99));

    // An upload answer without data would never finish the table.
    scales_[0].Faults().Clear();
    // An upload answer with no data ends with 260 at 0 of 99.
    scales_[0].Faults().Add(TSimFault::ShortData(0, 0x6523));
    EXPECT_EQ(Last(RunTask(ptUp, kDepartment, ExportFile("out.txt"))), TTriple(260, 0, 99));
}

TEST_F(SlotTablesTest, DepartmentUploadAnswerCutInsideARecord)
{
    // The 100-byte cut below holds the first 64-byte slot and 36 bytes of the second.
    scales_[0].Store().Put(kDepartment, 0, Text("First", 64));
    scales_[0].Store().Put(kDepartment, 1, Text("Second", 64));
    TSimFault cut = TSimFault::ShortData(100, 0x6523);
    cut.Times = 1;
    scales_[0].Faults().Add(cut);
    // The cut answer still ends with 0 and all 99 lines, so the upload goes on past it.
    EXPECT_EQ(Last(RunTask(ptUp, kDepartment, ExportFile("out.txt"))), TTriple(0, 99, 99));
    const auto lines = ExportLines("out.txt");
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[1], "1\tFirst");
    EXPECT_EQ(lines[2], "2\tSecond");  // 36 of its 64 bytes arrived: the name is whole
}

TEST_F(SlotTablesTest, CustomBarcodesStartAtID100)
{
    // IDs 100 to 150 map to slots 0 to 50, and ID 99 is dropped. 51 slots of 16 bytes make 816
    // bytes: three 256-byte packets and one of 48.
    const auto file = ImportFile("cb.txt", {"ID", "Type1", "Value1", "Value8"},
                                 {{"100", "1", "2", "255"}, {"99", "9", "9", "9"}, {"150", "7", "0", "3"}});
    EXPECT_EQ(Last(RunTask(ptDown, kCustomBarcode, file)), TTriple(0, 51, 51));
    EXPECT_EQ(DataSizes(Received(0xD527)), (std::vector<size_t>{256, 256, 256, 48}));
    const auto slots = Stored(kCustomBarcode);
    ASSERT_EQ(slots.size(), 51u);
    // A slot holds eight pairs of type and value bytes: Type1 and Value1 at bytes 0 and 1, up to
    // Value8 at byte 15. Columns absent from the file stay 0.
    EXPECT_EQ(slots[0], (TMyBytes{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}));
    EXPECT_EQ(slots[50], (TMyBytes{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    for (size_t k = 1; k < 50; ++k) EXPECT_EQ(slots[k], TMyBytes(16, 0));

    EXPECT_EQ(Last(RunTask(ptUp, kCustomBarcode, ExportFile("cb_out.txt"))), TTriple(0, 51, 51));
    const auto lines = ExportLines("cb_out.txt");
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "ID\tType1\tValue1\tType2\tValue2\tType3\tValue3\tType4\tValue4\tType5\tValue5\tType6\t"
                        "Value6\tType7\tValue7\tType8\tValue8");
    // The export lists all sixteen type and value columns, whatever the import held.
    EXPECT_EQ(lines[1], "100\t1\t2\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t255");
    EXPECT_EQ(lines[51].substr(0, 6), "150\t7\t");
}

TEST_F(SlotTablesTest, OperatorsAreNumberedInTheOrderReceived)
{
    // A scale without operators answers with package number 0: the upload takes 16 operators.
    EXPECT_EQ(Last(RunTask(ptUp, kOperator, ExportFile("none.txt"))), TTriple(0, 16, 16));
    EXPECT_EQ(ExportLines("none.txt").size(), 17u);

    const auto file = ImportFile("op.txt", {"ID", "Password", "Name", "AuthorID", "permission"},
                                 {{"1", "12", "Ann", "A1", "3"}, {"2", "987654", "Bob", "B2", "1"},
                                  {"5", "1", "Eve", "E5", "0"}});
    EXPECT_EQ(RunTask(ptDown, kOperator, file), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 0, 1}}));
    const auto frames = Received(0xD560);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].Data.size(), 192u);  // three slots; ID 5 exceeds the row count
    // Ann's slot: ID 1 in bytes 0 and 1, the password 12 in bytes 2 to 5, the name from byte 6,
    // AuthorID from byte 32 and the permission at byte 42.
    TMyBytes ann(64, 0);
    const TMyBytes head = {0, 1, 0, 0, 0, 12, 'A', 'n', 'n'};
    std::copy(head.begin(), head.end(), ann.begin());
    ann[32] = 'A', ann[33] = '1', ann[42] = 3;
    EXPECT_EQ(TMyBytes(frames[0].Data.begin(), frames[0].Data.begin() + 64), ann);
    EXPECT_EQ(TMyBytes(frames[0].Data.begin() + 128, frames[0].Data.end()), TMyBytes(64, 0));

    EXPECT_EQ(Last(RunTask(ptUp, kOperator, ExportFile("op_out.txt"))), TTriple(0, 3, 3));
    // Passwords export as four digits: 12 becomes 0012, and 987654 keeps its last four, 7654. The
    // empty third slot still gives a line numbered 3.
    EXPECT_EQ(ExportLines("op_out.txt"),
              (std::vector<std::string>{"ID\tPassword\tName\tAuthorID\tpermission", "1\t0012\tAnn\tA1\t3",
                                        "2\t7654\tBob\tB2\t1", "3\t0000\t\t\t0"}));
}

TEST_F(SlotTablesTest, CurrenciesRoundTripAndDelete)
{
    std::vector<TTextRow> rows;
    // The IDs run from 9 down to 1 to show that slots are placed by ID, not by file order.
    for (int id = 9; id >= 1; --id) rows.push_back({std::to_string(id), "C" + std::to_string(id), "100", "2", "1"});
    rows.back()[2] = "7.25";  // ID 1: not an integer
    const auto file = ImportFile("cur.txt", {"ID", "symbol", "exchangeRate", "accuracy", "operate"}, rows);
    // Only IDs 1 to 8 get slots: eight 64-byte slots fill one 512-byte packet, and the export
    // below has eight data lines.
    EXPECT_EQ(RunTask(ptDown, kCurrency, file), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    const auto frames = Received(0xD539);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Head.Param, 0);
    ASSERT_EQ(frames[0].Data.size(), 512u);
    TMyBytes second(64, 0);
    // Slot of ID 2: the ID at byte 0 and the symbol from byte 1, then the exchange rate, accuracy
    // and operate values at bytes 23, 24 and 25.
    second[0] = 2, second[1] = 'C', second[2] = '2', second[23] = 100, second[24] = 2, second[25] = 1;
    EXPECT_EQ(TMyBytes(frames[0].Data.begin() + 64, frames[0].Data.begin() + 128), second);

    EXPECT_EQ(Last(RunTask(ptUp, kCurrency, ExportFile("cur_out.txt"))), TTriple(0, 1, 1));
    const auto lines = ExportLines("cur_out.txt");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "ID\tsymbol\texchangeRate\taccuracy\toperate");
    // ID 1's rate of 7.25 is not an integer and comes back as 0.
    EXPECT_EQ(lines[1], "1\tC1\t0\t2\t1");
    EXPECT_EQ(lines[8], "8\tC8\t100\t2\t1");

    EXPECT_EQ(RunTask(ptDel, kCurrency), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_TRUE(Stored(kCurrency).empty());
}

TEST_F(SlotTablesTest, CurrencyAnswersForAnotherPackageAreRetriedThenStopped)
{
    TSDKTimeOutParams timeouts = ShortTimeOuts();
    // With only one try allowed, the answer for another package ends the job with 263, and only
    // the header is exported.
    timeouts.GetParamTryCount = 1;
    SetTimeOutParams(timeouts);
    scales_[0].Faults().Add(TSimFault::StaleParam(0x6539));
    EXPECT_EQ(Last(RunTask(ptUp, kCurrency, ExportFile("out.txt"))), TTriple(263, 1, 1));
    EXPECT_EQ(ExportLines("out.txt").size(), 1u);

    // Delete answers follow the same rule.
    scales_[0].Faults().Add(TSimFault::StaleParam(0xD549));
    // The earlier fault is still in place but only applies to the upload command. The stale delete
    // answer gives the same 263.
    EXPECT_EQ(Last(RunTask(ptDel, kCurrency)), TTriple(263, 1, 1));
}

TEST_F(SlotTablesTest, UnitBlockRoundTrip)
{
    const auto file = ImportFile("unit.txt", {"ID", "DefaultName", "CustomName"},
                                 {{"31", "currency", "\xE2\x82\xAC"}, {"1", "g", "gram"}, {"2", "50g", ""}});
    EXPECT_EQ(RunTask(ptDown, kUnit, file), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    const auto frames = Received(0xD52D);
    ASSERT_EQ(frames.size(), 1u);
    TMyBytes block(512, 0);
    const TMyBytes gram = {1, 4, 'g', 'r', 'a', 'm'};
    // Slots are 16 bytes, at ID * 16. ID 1 at offset 16 holds the bytes 1 and 4 followed by
    // "gram". ID 31 at offset 496 holds a one-byte name. ID 2, with an empty custom name, stays
    // zero.
    std::copy(gram.begin(), gram.end(), block.begin() + 16);
    block[496] = 1, block[497] = 1, block[498] = 0x80;  // the euro sign in code page 936
    EXPECT_EQ(frames[0].Data, block);

    EXPECT_EQ(RunTask(ptUp, kUnit, ExportFile("unit_out.txt")),
              (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    // DefaultName is never sent. The export gives fixed names for IDs 0 to 8 and 31 only, and adds
    // the custom names sent above.
    EXPECT_EQ(ExportLines("unit_out.txt"),
              (std::vector<std::string>{"ID\tDefaultName\tCustomName", "0\tkg\t", "1\tg\tgram", "2\t50g\t",
                                        "3\t100g\t", "4\t500g\t", "5\t600g\t", "6\toz\t", "7\tlb\t", "8\tpcs\t",
                                        "31\tcurrency\t\xE2\x82\xAC"}));

    // A block cut short has no currency slot to read.
    scales_[0].Faults().Add(TSimFault::ShortData(100, 0x652A));
    // A 100-byte answer stops well before offset 496 and ends with 260, leaving only the header.
    EXPECT_EQ(Last(RunTask(ptUp, kUnit, ExportFile("short.txt"))), TTriple(260, 0, 1));
    EXPECT_EQ(ExportLines("short.txt").size(), 1u);
}

}  // namespace
}  // namespace scalink::test
