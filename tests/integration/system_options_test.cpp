// System options (data type 12) against an emulated scale: the 256-byte record from an import row,
// the export line of an upload, and the answers that end either direction.
#include "integration/tables_fixture.h"

#include "items/device/device_param_item.h"
#include "tools/scalesim/sim_scale.h"

#include <algorithm>

namespace scalink::test {
namespace {

using sim::TSimFault;

constexpr int32_t kSystemOptions = 12;

// One column of the 256-byte options record: its import header name, the cell text, where its
// bytes land, and the text the upload gives for them.
struct OptionCase {
    std::string Name;
    std::string Text;        // the import cell
    size_t Offset;
    TMyBytes Bytes;          // what the record holds there
    std::string Exported;    // what the upload gives back
};

// Every exported column in the order of the export line; bytes written out by hand.
const std::vector<OptionCase>& FullRow()
{
    // Keys are two BCD bytes: 12 becomes 00 12, the Discount key 12345 keeps 2345, and an empty
    // cell gives 0000. Some one-byte fields go down as BCD and come back as plain numbers: 12
    // becomes 0x12 and exports as 18. The check sum 1234 becomes 0x12 0x34 and exports as 4660.
    static const std::vector<OptionCase> cases = {
        {"Sys_OKFlag", "anything", 0, {0x20, 0x16, 0x12, 0x01}, "20161201"},
        {"Sys_Paper", "1", 4, {1}, "1"},
        {"Sys_Label", "2", 5, {2}, "2"},
        {"Sys_Align", "3", 6, {3}, "3"},
        {"Sys_Position", "4", 7, {4}, "4"},
        {"Sys_Amount_Position", "5", 8, {5}, "5"},
        {"Sys_Datefmt", "6", 9, {6}, "6"},
        {"Sys_Year_Format", "7", 10, {7}, "7"},
        {"Sys_Handle_Tare", "8", 11, {8}, "8"},
        {"Sys_Pre_Tare", "9", 12, {9}, "9"},
        {"Sys_Continue_Tare", "10", 13, {10}, "10"},
        {"Sys_ZeroWeightPrn", "11", 14, {11}, "11"},
        {"SYS_CHANGEPRICELIMIT", "12", 15, {12}, "12"},
        {"Sys_BarcodePrice", "13", 16, {13}, "13"},
        {"Sys_ZeroWeightSell", "14", 17, {14}, "14"},
        {"Sys_ZeroUnitPricePrn", "15", 18, {15}, "15"},
        {"Sys_PrintTestPage", "16", 19, {16}, "16"},
        {"Sys_PCSBarWeightItem", "17", 20, {17}, "17"},
        {"Sys_ClerkMode", "18", 21, {18}, "18"},
        {"Sys_TALMOR24CODEFUN", "19", 22, {19}, "19"},
        {"SYS_VALIDDATEMINUSONE", "20", 23, {20}, "20"},
        {"SYS_PCSBARWEIGHTDOT", "21", 27, {21}, "21"},
        {"SYS_AUTOPLUINTERVAL", "22", 28, {22}, "22"},
        {"SYS_LABEL_PCS", "23", 29, {23}, "23"},
        {"Sys_Program_Lock", "1", 64, {1}, "1"},
        {"Sys_Program_Key", "12", 65, {0x00, 0x12}, "0012"},
        {"Sys_Discount_Lock", "1", 67, {1}, "1"},
        {"Sys_Discount_Key", "12345", 68, {0x23, 0x45}, "2345"},
        {"Sys_EditPLU_Lock", "0", 70, {0}, "0"},
        {"Sys_EditPLU_Key", "9876", 71, {0x98, 0x76}, "9876"},
        {"Sys_EditPrice_Lock", "1", 73, {1}, "1"},
        {"Sys_EditPrice_Key", "7", 74, {0x00, 0x07}, "0007"},
        {"Sys_Tare_Lock", "0", 76, {0}, "0"},
        {"Sys_Tare_Key", "", 77, {0x00, 0x00}, "0000"},
        {"Sys_Scale_Lock", "1", 79, {1}, "1"},
        {"Sys_Scale_Key", "0001", 80, {0x00, 0x01}, "0001"},
        {"SYS_PERMILLE_SYMBOL", "44", 97, {0x2C}, "44"},
        {"SYS_PRICEDECIMAL_SYMBOL", "46", 98, {0x2E}, "46"},
        {"SYS_WEIGHTDECIMAL_SYMBOL", "46", 99, {0x2E}, "46"},
        {"SYS_ROUND", "2", 130, {2}, "2"},
        {"SYS_RECORDWARNING", "1", 131, {1}, "1"},
        {"SYS_AUTO_PAPER_ALIGNMENT_AFTER_RELOAD", "1", 134, {1}, "1"},
        {"SYS_PRINTED_SHELF_LIFE_DAYS", "30", 135, {0x1E}, "30"},
        {"SYS_PRINTDENSITY", "5", 136, {5}, "5"},
        {"SYS_PRINTSPEED", "3", 137, {3}, "3"},
        {"SYS_AUTOPRINTTIMEOUT", "255", 147, {0xFF}, "255"},
        {"Sys_EtherNetMode", "1", 224, {0x01}, "1"},
        {"SYS_EXSCALEENABLE", "1", 225, {0x01}, "1"},
        {"SYS_SERVERENABLE", "12", 227, {0x12}, "18"},
        {"SYS_ScaleTransPLU", "1", 228, {1}, "1"},
        {"SYS_ScaleTransNote", "0", 229, {0}, "0"},
        {"Sys_LCD_SleepMode", "2", 250, {0x02}, "2"},
        {"Sys_LCD_SleepTime", "10", 251, {0x10}, "16"},  // BCD down, plain number up
        {"Sys_Auto_Refish_LCD", "1", 252, {0x01}, "1"},
        {"Sys_LCDDensity", "99", 253, {0x99}, "153"},
        {"Sys_ParamCheckSum", "1234", 254, {0x12, 0x34}, "4660"},
        {"SYS_YHFIXWEIGHT_LOCK", "1", 82, {1}, "1"},
        {"SYS_YHFIXWEIGHT_KEY", "12345", 83, {0x12, 0x34}, "1234"},  // plain BCD: first four digits
        {"SYS_YHFIXAMOUNT_LOCK", "0", 85, {0}, "0"},
        {"SYS_YHFIXAMOUNT_KEY", "12", 86, {0x00, 0x12}, "12"},
        {"Sys_ExScale", "1", 226, {1}, "1"},
    };
    return cases;
}

std::string Lower(std::string text)
{
    // std::tolower is given unsigned char values, which avoids undefined behaviour for bytes above
    // 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Joins one member of every case, chosen by member pointer, with tabs between and none at either
// end. Name gives the header line and Exported the data line.
std::string Joined(const std::vector<OptionCase>& cases, std::string OptionCase::*part)
{
    std::string line;
    for (const OptionCase& c : cases) line += (line.empty() ? "" : "\t") + c.*part;
    return line;
}

class SystemOptionsTest : public TablesTest {
protected:
    // The full row with its columns in reverse order and lower-case names.
    std::u16string FullRowFile()
    {
        TTextRow header, row;
        // Reversed columns and lower-case names show that columns are matched by name, without
        // regard to case or order. The second row of 77s must be ignored.
        for (auto it = FullRow().rbegin(); it != FullRow().rend(); ++it) {
            header.push_back(Lower(it->Name));
            row.push_back(it->Text);
        }
        return ImportFile("options.txt", header, {row, TTextRow(row.size(), "77")});
    }

    // Every download frame of the options record received so far by the emulated scale.
    std::vector<TFrame> Sent() const { return Received(kCmdSystemOptionsDown); }
};

TEST_F(SystemOptionsTest, FullRowDownloadsTheRecordAndUploadsTheExportLine)
{
    // 61 columns, so the export line below has 60 tabs.
    ASSERT_EQ(FullRow().size(), 61u);
    // Two data rows: only the first is sent.
    EXPECT_EQ(RunTask(ptDown, kSystemOptions, FullRowFile()), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    TMyBytes expected(256, 0);
    // Offsets that no case names must stay 0 in the record.
    for (const OptionCase& c : FullRow()) std::copy(c.Bytes.begin(), c.Bytes.end(), expected.begin() + c.Offset);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Head.Param, 0);
    EXPECT_EQ(sent[0].Data, expected);

    // The export follows FullRow's order, not the reversed order of the import.
    EXPECT_EQ(RunTask(ptUp, kSystemOptions, ExportFile("out.txt")),
              (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(ExportLines("out.txt"),
              (std::vector<std::string>{Joined(FullRow(), &OptionCase::Name), Joined(FullRow(), &OptionCase::Exported)}));
}

TEST_F(SystemOptionsTest, HeaderOnlyFileSendsZerosWithTheConstantOnlyWhenNamed)
{
    // A header with no rows still sends one record. Without Sys_OKFlag among the names, that
    // record is all zeros.
    EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, ImportFile("a.txt", {"Sys_Paper", "Sys_Program_Key"}, {}))),
              TTriple(0, 1, 1));
    EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, ImportFile("b.txt", {"SYS_OKFLAG", "Sys_Tare_Key"}, {}))),
              TTriple(0, 1, 1));
    // The constant is written whatever the cell holds, an empty one included.
    EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, ImportFile("c.txt", {"Sys_OKFlag", "Sys_Paper"}, {{"", "3"}}))),
              TTriple(0, 1, 1));
    // One record per run, in order: all zeros, then the constant only, then the constant with
    // Sys_Paper 3 at byte 4.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    TMyBytes withFlag(256, 0);
    withFlag[0] = 0x20, withFlag[1] = 0x16, withFlag[2] = 0x12, withFlag[3] = 0x01;
    EXPECT_EQ(sent[0].Data, TMyBytes(256, 0));
    EXPECT_EQ(sent[1].Data, withFlag);
    withFlag[4] = 3;
    EXPECT_EQ(sent[2].Data, withFlag);
}

TEST_F(SystemOptionsTest, BadImportsSendNothing)
{
    struct Case {
        std::string What;
        std::string File;  // bytes of the import file; "-" for none at all
        TTriple Last;
    };
    // A missing, empty or mark-only file ends with 310 at 0 of 1. A negative value in a BCD field,
    // the check sum or a key ends with 257 at 0 of 0.
    const Case cases[] = {
        {"missing file", "-", {310, 0, 1}},
        {"empty file", "", {310, 0, 1}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {310, 0, 1}},
        {"negative BCD", "Sys_LCD_SleepTime\r\n-1\r\n", {257, 0, 0}},
        {"negative check sum", "Sys_ParamCheckSum\r\n-5\r\n", {257, 0, 0}},
        {"minus kept by the key cut", "Sys_Tare_Key\r\n-123\r\n", {257, 0, 0}},
    };
    for (const Case& c : cases) {
        // The index from pointer arithmetic gives each case its own file name, and "-" leaves the
        // file unwritten.
        const auto file = dir_ / ("bad_" + std::to_string(&c - cases) + ".txt");
        if (c.File != "-") WriteFileBytes(file, c.File);
        EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, U16(file))), c.Last) << c.What;
    }
    EXPECT_TRUE(Sent().empty());
    // A minus sign that the cut to four characters leaves inside the text makes it no number: 0.
    const auto file = ImportFile("minus.txt", {"Sys_Tare_Key", "Sys_Paper"}, {{"-12", "x"}});
    EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, file)), TTriple(0, 1, 1));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Data, TMyBytes(256, 0));
}

TEST_F(SystemOptionsTest, AnswersThatEndTheDownload)
{
    const auto file = ImportFile("one.txt", {"Sys_Paper"}, {{"1"}});
    // A confirmation for another index is judged as an answer of the wrong form, not retried.
    scales_[0].Faults().Add(TSimFault::StaleParam(kCmdSystemOptionsDown));
    // Exactly a start report and 275 follow: the confirmation for another index is not waited
    // past.
    EXPECT_EQ(RunTask(ptDown, kSystemOptions, file), (std::vector<TTriple>{{1, 0, 1}, {275, 1, 1}}));
    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::Error(3, kCmdSystemOptionsDown));
    // Code 3 gives 267, 264 plus the scale's code.
    EXPECT_EQ(Last(RunTask(ptDown, kSystemOptions, file)), TTriple(267, 1, 1));
}

TEST_F(SystemOptionsTest, UploadAnswerLengths)
{
    // The 300-byte answer is accepted, with only its first 256 bytes read as the record, so byte 4
    // exports as Sys_Paper 9.
    TMyBytes record(300, 0);
    record[4] = 9;
    record[256] = 0xEE;  // beyond the record: not read
    scales_[0].SetHandler(kCmdSystemOptionsUp, [&](sim::TSimScale& scale, const sim::TSimRequest& request) {
        return std::vector<TMyBytes>{scale.Reply(request, kCmdSystemOptionsUp, record)};
    });
    EXPECT_EQ(Last(RunTask(ptUp, kSystemOptions, ExportFile("long.txt"))), TTriple(0, 1, 1));
    const auto lines = ExportLines("long.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 4), "0\t9\t");
    // All 61 columns are still written, so a long answer does not add or shift any column.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'), 60);
    scales_[0].SetHandler(kCmdSystemOptionsUp, {});

    // 255 bytes by the header, or a header of 256 with a byte missing: the job ends, nothing exported.
    for (const TSimFault& fault : {TSimFault::ShortData(255, kCmdSystemOptionsUp),
                                   TSimFault::Truncate(14 + 255 + 2, kCmdSystemOptionsUp)}) {
        scales_[0].Faults().Clear();
        scales_[0].Faults().Add(fault);
        // Both short answers end with 275 at 1 of 1 and leave only the header line.
        EXPECT_EQ(Last(RunTask(ptUp, kSystemOptions, ExportFile("short.txt"))), TTriple(275, 1, 1));
        EXPECT_EQ(ExportLines("short.txt").size(), 1u);
    }
}

}  // namespace
}  // namespace scalink::test
