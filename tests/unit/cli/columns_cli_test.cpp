// scalink-dev columns: the file columns of a data type from its item's field table.
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace scalink {
namespace {

// The words of the first line after position from that starts with "  NAME ".
std::vector<std::string> Row(const std::string& out, size_t from, const std::string& name)
{
    // The newline in front of the two spaces anchors the match at the start of a line, so the name
    // inside another line's text is passed over. Starting at from takes the row from the chosen
    // layout's section.
    const size_t start = out.find("\n  " + name + " ", from);
    if (start == std::string::npos) return {};
    // The line is taken without its newline. On the last line find gives npos, and substr then
    // takes the rest of the output.
    std::istringstream line(out.substr(start + 1, out.find('\n', start + 1) - start - 1));
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    return words;
}

class ColumnsCli : public ::testing::Test {
protected:
    test::CliRun Run(const std::string& args) const { return test::RunProgram(dir_.path(), SCALINK_DEV_PATH, args); }
    test::TempDir dir_;
};

TEST_F(ColumnsCli, ShowsBothLayoutsOfThePLUTable)
{
    const test::CliRun plu = Run("columns plu");
    EXPECT_EQ(plu.Status, 0) << plu.Err;
    // rfind at position 0 checks that the output starts with this heading.
    EXPECT_EQ(plu.Out.rfind("plu (data type 0)\n", 0), 0u) << plu.Out;
    const size_t eight = plu.Out.find("Scales with 8-digit PLU numbers (record: 512 bytes):");
    const size_t six = plu.Out.find("Scales with 6-digit PLU numbers (record: 512 bytes):");
    ASSERT_NE(eight, std::string::npos) << plu.Out;
    ASSERT_NE(six, std::string::npos) << plu.Out;
    using Words = std::vector<std::string>;
    // The words are split on whitespace, so column widths do not matter. The same field name is
    // looked up after each layout heading to get that layout's row.
    EXPECT_EQ(Row(plu.Out, eight, "LFCode"), (Words{"LFCode", "0", "4", "BIN", "BIN"}));
    EXPECT_EQ(Row(plu.Out, six, "LFCode"), (Words{"LFCode", "0", "3", "PLUNumber", "BCD"}));
    EXPECT_EQ(Row(plu.Out, eight, "PackageType"), (Words{"PackageType", "254", "1", "-", "-"}));
    EXPECT_NE(plu.Out.find("\nCodecs:\n"), std::string::npos);
    EXPECT_NE(plu.Out.find("  Price: decimal times 10"), std::string::npos) << plu.Out;
}

TEST_F(ColumnsCli, OneLayoutJsonAndBadTypes)
{
    const test::CliRun json = Run("columns department --json");
    EXPECT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find("\"digits\": 0"), std::string::npos) << json.Out;  // the same on every scale
    EXPECT_NE(json.Out.find("{\"name\": \"ID\", \"offset\": -1, \"size\": 0, \"import\": \"number\""),
              std::string::npos)
        << json.Out;
    // With --digits 6, only the 6-digit layout is printed.
    const test::CliRun six = Run("columns hotkey --digits 6");
    EXPECT_EQ(six.Status, 0);
    EXPECT_EQ(six.Out.find("Scales with 8-digit"), std::string::npos) << six.Out;

    // An unknown type name, a type number with no item and a digit count of 7 all exit with status
    // 2.
    EXPECT_EQ(Run("columns nosuchtype").Status, 2);
    const test::CliRun none = Run("columns 9");
    EXPECT_EQ(none.Status, 2);
    EXPECT_NE(none.Err.find("data type 9 has no item"), std::string::npos) << none.Err;
    EXPECT_EQ(Run("columns plu --digits 7").Status, 2);

    // Without a type, the program lists the type names with their numbers, hotkey being 3.
    const test::CliRun list = Run("columns");
    EXPECT_EQ(list.Status, 0);
    EXPECT_NE(list.Out.find("\nhotkey               3\n"), std::string::npos) << list.Out;
}

}  // namespace
}  // namespace scalink
