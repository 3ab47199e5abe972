// The sync's comparison of a file's value with the value a scale exports for it.
#include "tools/cli/sync_compare.h"

#include <gtest/gtest.h>

namespace scalink::cli {
namespace {

TEST(SyncCompare, ValuesAsTheScaleExportsThem)
{
    struct Case {
        const char* file;
        const char* scale;
        bool same;
    };
    const Case cases[] = {
        {"Apple", "Apple", true},
        {" Apple ", "Apple", true},  // the scale trims names
        {"Apple", "apple", false},
        {"12.50", "12.5", true},
        {"007", "7", true},
        {"-0", "0", true},
        {"12.5", "12.50001", false},
        {"", "0", true},
        {"", "0.00", true},
        {"", "1899-12-30 00:00:01", true},  // the zero date an empty date-time becomes
        {"", "2024-01-01 00:00:00", false},
        {"2024-05-01 10:00", "2024-05-01 10:00:01", true},
        {"2024/5/1 10:00", "2024-05-01 10:00:00", true},
        {"2024-05-01T10:00", "2024-05-01 10:00:00", true},
        {"2024-05-01", "2024-05-01 00:00:00", true},
        {"2024-05-01 10:01", "2024-05-01 10:00:00", false},
        {"2024-05-01 10", "2024-05-01 10:00:00", false},
        {"12a", "12", false},
        {"", "x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameValue(c.file, c.scale), c.same) << c.file << " / " << c.scale;
    EXPECT_FALSE(SameValue("1", "")) << "an empty export of a non-zero value";
}

}  // namespace
}  // namespace scalink::cli
