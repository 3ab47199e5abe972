// Suppliers and nutrition records against an emulated scale: one record per row and packet,
// round trips through the record count, delete, and the retry rule.
#include "integration/tables_fixture.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class RowTablesTest : public TablesTest {};

constexpr int32_t kNutrition = 47;
constexpr int32_t kSupplier = 48;

TEST_F(RowTablesTest, SuppliersRoundTripAndDelete)
{
    const std::string longName(200, 'S');
    const auto file = ImportFile("sup.txt", {"id", "name", "address", "taxRegistrationType"},
                                 {{"7", longName, "Main St", "2"}, {"3", "Other", "", ""}});
    EXPECT_EQ(RunTask(ptDown, kSupplier, file),
              (std::vector<TTriple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    const auto frames = Received(0x8002);
    ASSERT_EQ(frames.size(), 2u);
    TMyBytes first(1024, 0);
    first[3] = 7, first[24] = 2;
    std::fill_n(first.begin() + 25, 128, 'S');  // 200 bytes cut to the field's 128
    const std::string street = "Main St";
    std::copy(street.begin(), street.end(), first.begin() + 378);
    EXPECT_EQ(frames[0].Data, first);
    EXPECT_EQ(frames[1].Head.Param, 1);

    // The scale keeps suppliers by id: 3 comes back before 7.
    EXPECT_EQ(Last(RunTask(ptUp, kSupplier, ExportFile("sup_out.txt"))), TTriple(0, 2, 2));
    EXPECT_EQ(ExportLines("sup_out.txt"),
              (std::vector<std::string>{
                  "id\ttaxRegistrationNumber\ttaxRegistrationType\tname\tanimalInspectionType\t"
                  "animalInspectionCode\tadministrativeAreaLevel1\tadministrativeAreaLevel2\t"
                  "administrativeAreaLevel3\taddress",
                  "3\t\t0\tOther\t0\t\t\t\t\t", "7\t\t2\t" + std::string(128, 'S') + "\t0\t\t\t\t\tMain St"}));

    EXPECT_EQ(RunTask(ptDel, kSupplier), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_TRUE(Stored(kSupplier).empty());
    ASSERT_EQ(Received(0xA002).size(), 1u);
}

TEST_F(RowTablesTest, NutritionRoundTripThroughItsCount)
{
    // Nothing stored yet: the count is 0 and only the header is written.
    EXPECT_EQ(RunTask(ptUp, kNutrition, ExportFile("empty.txt")), (std::vector<TTriple>{{1, 0, 0}, {0, 0, 0}}));
    ASSERT_EQ(ExportLines("empty.txt").size(), 1u);

    const auto file = ImportFile("nut.txt", {"lfcode", "energy", "householdMeasure", "sodium"},
                                 {{"1234", "250", "1 cup", "70000"}});
    EXPECT_EQ(Last(RunTask(ptDown, kNutrition, file)), TTriple(0, 1, 1));
    const auto frames = Received(0x8000);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].Data.size(), 512u);
    EXPECT_EQ(TMyBytes(frames[0].Data.begin(), frames[0].Data.begin() + 4), (TMyBytes{0, 0, 0x04, 0xD2}));
    EXPECT_EQ(TMyBytes(frames[0].Data.begin() + 49, frames[0].Data.begin() + 53), (TMyBytes{0, 0, 0, 250}));
    EXPECT_EQ(TMyBytes(frames[0].Data.begin() + 86, frames[0].Data.begin() + 90), (TMyBytes{0, 1, 0x11, 0x70}));

    EXPECT_EQ(Last(RunTask(ptUp, kNutrition, ExportFile("nut_out.txt"))), TTriple(0, 1, 1));
    const auto lines = ExportLines("nut_out.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 40), "lfcode\tsupplierId\tglutenStatus\tlactoseSt");
    EXPECT_EQ(lines[1], "1234\t0\t0\t0\t0\t0\t1 cup\t0\t250\t0\t0\t0\t0\t0\t0\t0\t0\t0\t70000");
}

TEST_F(RowTablesTest, Faults)
{
    // A row with a value too few stops the download at that row.
    const auto bad = ImportFile("bad.txt", {"id", "name"}, {{"1", "a"}, {"2"}});
    EXPECT_EQ(Last(RunTask(ptDown, kSupplier, bad)), TTriple(259, 2, 2));
    EXPECT_EQ(Received(0x8002).size(), 1u);

    // Answers for another record are tolerated GetParamTryCount + 1 times, then 263.
    TSDKTimeOutParams timeouts = ShortTimeOuts();
    timeouts.GetParamTryCount = 1;
    SetTimeOutParams(timeouts);
    scales_[0].Faults().Add(TSimFault::StaleParam(0x8000));
    const auto file = ImportFile("nut.txt", {"lfcode"}, {{"1"}, {"2"}});
    EXPECT_EQ(Last(RunTask(ptDown, kNutrition, file)), TTriple(263, 1, 2));

    // An error answer in the middle of the table.
    scales_[0].Faults().Clear();
    TSimFault refuse = TSimFault::Error(10, 0x8000);
    refuse.Skip = 1;
    scales_[0].Faults().Add(refuse);
    EXPECT_EQ(Last(RunTask(ptDown, kNutrition, file)), TTriple(274, 2, 2));
}

}  // namespace
}  // namespace scalink::test
