// scalink push, pull, delete and cache for the commodity tables, hotkeys and notes, with data types
// named as the CLI accepts them.
#include "items/code_page.h"
#include "support/plu_files.h"
#include "support/sim_scales.h"
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <scalink/scalink.h>

#include <gtest/gtest.h>

namespace scalink {
namespace {

class TablesCli : public test::CliWithScale {};

// Each case pushes under one spelling of a data type and pulls under another (a number, a
// different letter case or a hexadecimal number), so both must resolve to the same table for the
// pushed row to come back.
TEST_F(TablesCli, TablesByNameRoundTrip)
{
    const std::string scale = scales_.Address(0);
    struct Case {
        std::string pushName, pullName;
        test::TTextRow header;
        test::TTextRow row;
        std::string pulledLine;
    };
    const Case cases[] = {
        {"department", "1", {"ID", "Name"}, {"5", "Apple"}, "5\tApple"},
        {"CustomBarcode", "custombarcode", {"ID", "Type1"}, {"100", "3"}, "100\t3\t0"},
        {"unit", "Unit", {"ID", "DefaultName", "CustomName"}, {"0", "kg", "kilo"}, "0\tkg\tkilo"},
        {"note1", "5", {"LFCode", "Value"}, {"7", "<B>hot</B>"}, "7\t<B>hot</B>"},
        {"yh", "0x1A", {"LFCode", "Value"}, {"3", "msg"}, ""},  // no count: only the header comes back
        {"supplier", "supplier", {"id", "name"}, {"9", "Acme"}, "9\t\t0\tAcme"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same input file, while the output goes to a file named after
        // the case's push name, so one case cannot read another's pull.
        test::WriteFileBytes(dir_ / "in.txt", test::TabFile(c.header, {c.row}, true));
        const test::CliRun push = Run("push " + scale + " " + c.pushName + " in.txt");
        EXPECT_EQ(push.Status, 0) << c.pushName << ": " << push.Err;
        const test::CliRun pull = Run("pull " + scale + " " + c.pullName + " out/" + c.pushName + ".txt");
        EXPECT_EQ(pull.Status, 0) << c.pullName << ": " << pull.Err;
        const std::string pulled = test::ReadFileBytes(dir_ / "out" / (c.pushName + ".txt"));
        // Cases with an empty expected line, such as "yh", check only the exit statuses. Other
        // pulled lines may hold columns that were never pushed, filled as "0" or empty, and in the
        // scale's own column order.
        if (!c.pulledLine.empty()) {
            EXPECT_NE(pulled.find(c.pulledLine), std::string::npos) << pulled;
        }
    }
}

TEST_F(TablesCli, DeleteByNameOrNumber)
{
    const std::string scale = scales_.Address(0);
    // Records are put straight into the simulated scale's store, so the deletes below have
    // something to remove without a push first.
    scales_[0].Store().Put(SDK_DT_CURRENCY, 0, TMyBytes(64, 1));
    scales_[0].Store().Put(SDK_DT_NOTE2, 1, TMyBytes(1024, 1));
    EXPECT_EQ(Run("delete " + scale + " currency").Status, 0);
    // Currency was already removed by name, so the store's note2 count can only drop to 0 if the
    // number 6 selects that table.
    EXPECT_EQ(Run("delete " + scale + " 6").Status, 0);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_CURRENCY), 0u);
    EXPECT_EQ(scales_[0].Store().Count(SDK_DT_NOTE2), 0u);
    // A name the CLI does not accept exits with status 2, not the 0 of a successful delete.
    EXPECT_EQ(Run("delete " + scale + " note9").Status, 2);
}

TEST_F(TablesCli, HotkeyCache)
{
    // The file starts with the bytes FF FE, followed by UTF-16LE text.
    TMyBytes file = {0xFF, 0xFE};
    const TMyBytes text = EncodeText(u"ButtonIndex\tValue\r\n1\t42\r\n", kCodePageUTF16LE);
    file.insert(file.end(), text.begin(), text.end());
    test::WriteFileBytes(dir_ / "keys.txt", std::string(file.begin(), file.end()));
    // The name and the number must build identical cache files. No scale is involved, because
    // cache only converts the file.
    for (const std::string& name : {std::string("hotkey"), std::string("3")}) {
        const test::CliRun cache = Run("cache " + name + " keys.txt cache/" + name + ".bin");
        EXPECT_EQ(cache.Status, 0) << cache.Err;
        const std::string bytes = test::ReadFileBytes(dir_ / "cache" / (name + ".bin"));
        // The file's size does not depend on the one row the input holds.
        ASSERT_EQ(bytes.size(), 6u * (256 + 16) + (144 + 16));
        EXPECT_EQ(static_cast<uint8_t>(bytes[14 + 8 + 3]), 42);  // key 1 in the first packet
    }
}

}  // namespace
}  // namespace scalink
