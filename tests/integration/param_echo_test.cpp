// The items that take an answer whatever Param it carries, against three kinds of scale: one that
// echoes every Param and sends every answer twice, one that always answers Param 0 and one that
// answers the request's Param minus one. Each must end as against a plain scale: the same reports,
// the same records on the scale and the same export file.
#include "integration/records_fixture.h"

#include <cstdio>
#include <functional>
#include <map>

namespace scalink::test {
namespace {

using sim::TSimFault;
using sim::TSimFaultSide;

// Holds what one item run leaves behind: the download reports, the scale's records by kind after
// the download, the upload reports and the export lines. The defaulted == compares all four.
struct TOutcome {
    std::vector<TTriple> Down;
    std::map<int32_t, std::vector<TMyBytes>> Store;
    std::vector<TTriple> Up;
    std::vector<std::string> Lines;

    bool operator==(const TOutcome&) const = default;
};

// gtest prints this when two outcomes differ. Records and lines appear only as counts.
std::ostream& operator<<(std::ostream& out, const TOutcome& outcome)
{
    out << "down:";
    for (const auto& [c, i, t] : outcome.Down) out << " (" << c << "," << i << "," << t << ")";
    out << " up:";
    for (const auto& [c, i, t] : outcome.Up) out << " (" << c << "," << i << "," << t << ")";
    return out << " lines: " << outcome.Lines.size() << " kinds stored: " << outcome.Store.size();
}

class ParamEchoTest : public RecordsTest {
protected:
    // Describes one item to run: its data type, how to make its import file, whether to upload,
    // and an optional Seed that fills the scale's store before the run.
    struct TItemCase {
        const char* Name;
        int32_t DataType;
        std::function<std::u16string()> ImportFile;  // null: no download
        bool Upload;
        bool CompareStore = true;  // the clock's record holds the time of sending
        std::function<void()> Seed = {};
    };

    // Clears the store and runs Seed first, so every run, plain or faulted, starts from the same
    // records. The run then downloads, takes a snapshot of each stored kind, and uploads, in that
    // order.
    TOutcome Run(const TItemCase& item)
    {
        scales_[0].Store().ClearAll();
        if (item.Seed) item.Seed();
        TOutcome outcome;
        if (item.ImportFile) {
            outcome.Down = RunTask(ptDown, item.DataType, item.ImportFile());
            // The store is read only after a download, so for upload-only items Store stays empty
            // in both runs.
            if (item.CompareStore)
                for (const int32_t kind : scales_[0].Store().Kinds()) outcome.Store[kind] = Stored(kind);
        }
        if (item.Upload) {
            outcome.Up = RunTask(ptUp, item.DataType, ExportFile("echo_out.txt"));
            outcome.Lines = ExportLines("echo_out.txt");
        }
        return outcome;
    }

    // Writes rows 1 to count, each made by row, under the given header. The counter gives each
    // file a new name.
    std::u16string Rows(const TTextRow& header, int count, const std::function<TTextRow(int)>& row)
    {
        std::vector<TTextRow> rows;
        for (int i = 1; i <= count; ++i) rows.push_back(row(i));
        return ImportFile("echo_in" + std::to_string(++files_) + ".txt", header, rows);
    }

    int files_ = 0;
};

TEST_F(ParamEchoTest, EveryKindOfScaleEndsAsAPlainOne)
{
    const auto n = [](int i) { return std::to_string(i); };
    // Row counts and ID ranges differ per item: custom barcodes use IDs 100 to 150, and hotkeys
    // use button indexes 0 to 209.
    const std::vector<TItemCase> items = {
        {"departments", SDK_DT_DEPARTMENT,
         [&] { return Rows({"ID", "Name"}, 99, [&](int i) { return TTextRow{n(i), "dept " + n(i)}; }); },
         true},
        {"custom barcodes", SDK_DT_CUSTOM_BARCODE,
         [&] {
             return Rows({"ID", "Type1", "Value1"}, 51, [&](int i) { return TTextRow{n(99 + i), "1", n(i)}; });
         },
         true},
        {"units", SDK_DT_UNIT,
         [&] {
             return Rows({"ID", "DefaultName", "CustomName"}, 3, [&](int i) { return TTextRow{n(i), "", "u" + n(i)}; });
         },
         true},
        {"operators", SDK_DT_OPERATOR,
         [&] {
             return Rows({"ID", "Password", "Name"}, 40, [&](int i) { return TTextRow{n(i), n(1000 + i), "op " + n(i)}; });
         },
         true},
        {"currencies", SDK_DT_CURRENCY,
         [&] {
             return Rows({"ID", "symbol", "exchangeRate"}, 3, [&](int i) { return TTextRow{n(i), "C" + n(i), n(i * 3)}; });
         },
         false},
        {"hotkeys", SDK_DT_HOTKEY,
         [&] {
             return Rows({"ButtonIndex", "Value"}, 210, [&](int i) { return TTextRow{n(i - 1), n(i * 7)}; });
         },
         true},
        {"trays", SDK_DT_TRAY,
         [&] {
             return Rows({"ID", "describe", "tareWeight1"}, 10, [&](int i) { return TTextRow{n(i), "tray " + n(i), n(i * 5)}; });
         },
         false},
        {"operation log", SDK_DT_LOG, nullptr, true, true,
         [this] {
             // This item is upload only. It seeds 100 log records, each carrying its number from 1
             // to 100 as the hex text passed to Record.
             std::vector<TMyBytes> records;
             for (int i = 1; i <= 100; ++i) {
                 char hex[16];
                 std::snprintf(hex, sizeof hex, "00 00 00 %02X", i);
                 records.push_back(Record(32, {{4, hex}}));
             }
             Keep(SDK_DT_LOG, records);
         }},
        {"scale weight", SDK_DT_SCALE_WEIGHT, nullptr, true},
        {"clock", SDK_DT_TIME, [] { return std::u16string(); }, false, false},
        {"Wi-Fi", SDK_DT_WIFI, [&] { return Rows({"a", "b"}, 1, [](int) { return TTextRow{"shop", "secret"}; }); },
         false},
        {"address", SDK_DT_IP_AND_PORT,
         [&] { return Rows({"a", "b"}, 1, [](int) { return TTextRow{"192.168.1.200", "7002"}; }); },
         false},
    };
    struct TScaleKind {
        const char* Name;
        std::vector<TSimFault> Faults;
    };
    const TScaleKind kinds[] = {
        {"echoes, every answer twice", {TSimFault::Duplicate(1.0, TSimFaultSide::Answer)}},
        {"always Param 0", {TSimFault::FixedParam(0)}},
        {"Param minus one", {TSimFault::StaleParam(std::nullopt, 1)}},
    };
    for (const TItemCase& item : items) {
        // Faults are cleared before the plain run and before each kind, so no earlier kind's
        // faults stay in place.
        scales_[0].Faults().Clear();
        const TOutcome plain = Run(item);
        // The plain run must take at least one direction and end each one with code 0; otherwise
        // the comparisons below would prove nothing.
        ASSERT_FALSE(plain.Down.empty() && plain.Up.empty()) << item.Name;
        if (!plain.Down.empty()) {
            EXPECT_EQ(std::get<0>(Last(plain.Down)), 0u) << item.Name;
        }
        if (!plain.Up.empty()) {
            EXPECT_EQ(std::get<0>(Last(plain.Up)), 0u) << item.Name;
        }
        for (const TScaleKind& kind : kinds) {
            scales_[0].Faults().Clear();
            for (const TSimFault& fault : kind.Faults) scales_[0].Faults().Add(fault);
            // Any difference in reports, stored records or export lines fails the test and names
            // both the item and the scale kind.
            EXPECT_EQ(Run(item), plain) << item.Name << " against a scale that " << kind.Name;
        }
    }
}

TEST_F(ParamEchoTest, AnEchoingScaleStillHasLateAnswersWaitedPast)
{
    // Once the scale has echoed, an answer naming an earlier packet never confirms a later one: a
    // scale that then answers every packet with Param 0 ends the download with 263.
    scales_[0].Faults().Add([] {
        // With three departments, only the third packet's answer carries Param 0.
        TSimFault fault = TSimFault::FixedParam(0, 0xD524);
        fault.Skip = 2;  // packets 0 and 1 are answered with their own Param
        return fault;
    }());
    const auto file = Rows({"ID", "Name"}, 3, [](int i) { return TTextRow{std::to_string(i), "d"}; });
    const auto reports = RunTask(ptDown, SDK_DT_DEPARTMENT, file);
    // Only the last report's code is checked; its index and total are left open.
    EXPECT_EQ(std::get<0>(Last(reports)), SDK_ERR_PARAM_MISMATCH);
}

}  // namespace
}  // namespace scalink::test
