// Records shared between tasks sending the same file: only equal files and settings share, a lone
// task keeps nothing, and a record is read back exactly as stored.
#include "items/shared_records.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace scalink {
namespace {

// Copies the text's chars into a byte vector, so the file content can be compared byte by byte.
TMyBytes Bytes(const std::string& text) { return TMyBytes(text.begin(), text.end()); }

const TMyBytes kFile = Bytes("PLU\tName\r\n1\tx");
// Record size used in all cases; a Join with another size is a different entry.
constexpr size_t kSize = 6;

// A record whose bytes all hold the fill value, so a record mixing two fills is easy to detect.
TMyBytes Record(uint8_t fill) { return TMyBytes(kSize, fill); }

TEST(SharedRecords, OnlyEqualFilesAndSettingsShareTheirRecords)
{
    // first stays alive through the loop, so each Join below finds the entry if it matches;
    // pointer equality means the records are shared.
    const auto first = TSharedRecords::Join(kFile, "PLU 936", 3, kSize);
    const TMyBytes otherByte = Bytes("PLU\tName\r\n1\ty");
    const TMyBytes longer = Bytes("PLU\tName\r\n1\tx\n");
    struct TCase {
        const char* What;
        TMyBytes File;
        std::string Settings;
        size_t Count;
        size_t Size;
        bool Shares;
    } cases[] = {
        {"the same", kFile, "PLU 936", 3, kSize, true},
        {"one byte of the file differs", otherByte, "PLU 936", 3, kSize, false},
        {"the file goes on", longer, "PLU 936", 3, kSize, false},
        {"other settings", kFile, "PLU 1252", 3, kSize, false},
        {"another count", kFile, "PLU 936", 2, kSize, false},
        {"another record size", kFile, "PLU 936", 3, kSize + 1, false},
    };
    for (const TCase& c : cases) {
        const auto joined = TSharedRecords::Join(c.File, c.Settings, c.Count, c.Size);
        EXPECT_EQ(joined == first, c.Shares) << c.What;
    }
}

TEST(SharedRecords, StoredRecordsAreReadBackOnlyOnceASecondTaskJoined)
{
    // A task that joins alone gets an entry, but what it stores is not kept for later fetches.
    const auto lone = TSharedRecords::Join(kFile, "lone", 2, kSize);
    TMyBytes out(kSize, 0);
    lone->Store(0, Record(7).data());
    EXPECT_FALSE(lone->Fetch(0, out.data())) << "nobody reads a lone task's records";

    // The second Join with identical arguments returns the very same object.
    const auto second = TSharedRecords::Join(kFile, "lone", 2, kSize);
    ASSERT_EQ(second, lone);
    // Both tasks store index 1: Fetch returns the first record (fill 9), and the second Store
    // (fill 5) is dropped.
    lone->Store(1, Record(9).data());
    second->Store(1, Record(5).data());  // the first stored record stays
    EXPECT_TRUE(second->Fetch(1, out.data()));
    EXPECT_EQ(out, Record(9));
    // Index 0 was stored while the task was still alone, so nothing is there even after the second
    // joined.
    EXPECT_FALSE(second->Fetch(0, out.data()));
    // Count is 2, so index 2 is out of range: it is neither stored nor found.
    second->Store(2, Record(1).data());  // outside the records: ignored
    EXPECT_FALSE(second->Fetch(2, out.data()));
}

// Once every holder of an entry is gone, a Join with the same file and settings creates a new,
// empty entry. The record stored at index 0 by a and b is therefore not seen later.
TEST(SharedRecords, AFileSentAgainLaterStartsAfresh)
{
    {
        const auto a = TSharedRecords::Join(kFile, "again", 1, kSize);
        const auto b = TSharedRecords::Join(kFile, "again", 1, kSize);
        a->Store(0, Record(3).data());
    }
    const auto later = TSharedRecords::Join(kFile, "again", 1, kSize);
    const auto other = TSharedRecords::Join(kFile, "again", 1, kSize);
    TMyBytes out(kSize, 0);
    EXPECT_FALSE(other->Fetch(0, out.data()));
}

TEST(SharedRecords, TasksStoringAndFetchingAtOnceReadWholeRecords)
{
    constexpr size_t kCount = 2000;
    const auto records = TSharedRecords::Join(kFile, "race", kCount, kSize);
    std::vector<std::thread> tasks;
    // One counter per thread, so the threads never write the same int.
    std::vector<int> torn(4, 0);
    for (int t = 0; t < 4; ++t) {
        tasks.emplace_back([&, t] {
            // Each thread joins on its own. The fixture's records keeps the entry alive and
            // shared, so all four threads see one set of records.
            const auto mine = TSharedRecords::Join(kFile, "race", kCount, kSize);
            TMyBytes out(kSize, 0);
            for (size_t i = 0; i < kCount; ++i) {
                // The record for index i is filled with i mod 256 (the cast wraps), the same in
                // every thread. Any fetched record that differs was read while another thread was
                // still writing it.
                const TMyBytes record = Record(static_cast<uint8_t>(i));
                if (mine->Fetch(i, out.data())) {
                    torn[static_cast<size_t>(t)] += out != record;
                } else {
                    mine->Store(i, record.data());
                }
            }
        });
    }
    for (std::thread& task : tasks) task.join();
    EXPECT_EQ(torn, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace scalink
