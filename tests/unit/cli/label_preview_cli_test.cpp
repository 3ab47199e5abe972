// scalink label preview end to end: the shipped sample labels become PNG pictures of the label's size.
#include "support/temp_dir.h"
#include "unit/cli/cli_run.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace scalink {
namespace {

using test::CliRun;

CliRun RunCli(const test::TempDir& dir, const std::string& args) { return test::RunScalink(dir.path(), args); }

TEST(LabelPreviewCli, SampleLabelsBecomePictures)
{
    test::TempDir dir;
    const auto examples = (std::filesystem::path(SCALINK_FIXTURES_DIR) / ".." / ".." / "examples").lexically_normal();
    struct Case {
        const char* File;
        int Width, Height;
    } cases[] = {{"price_label.txt", 480, 320}, {"cjk_label.txt", 320, 240}};
    for (const auto& c : cases) {
        const auto png = dir / (std::string(c.File) + ".png");
        const CliRun run = RunCli(dir, "label preview '" + (examples / c.File).string() + "' -o '" + png.string() + "'");
        EXPECT_EQ(run.Status, 0) << test::ReadFileBytes(dir / "err");
        EXPECT_NE(run.Out.find("wrote"), std::string::npos);
        cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS) << c.File;
        EXPECT_EQ(cairo_image_surface_get_width(surface), c.Width);
        EXPECT_EQ(cairo_image_surface_get_height(surface), c.Height);
        cairo_surface_destroy(surface);
    }
}

TEST(LabelPreviewCli, FailuresHaveAMessageAndAnExitCode)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "flat.txt", "\xEF\xBB\xBF" "ElementType1\tWidth\tHeight\r\n0\t40\t0\r\n");
    const CliRun empty = RunCli(dir, "label preview '" + (dir / "flat.txt").string() + "' -o '" + (dir / "x.png").string() + "'");
    EXPECT_EQ(empty.Status, 3);
    EXPECT_NE(test::ReadFileBytes(dir / "err").find("no width or no height"), std::string::npos);
    EXPECT_EQ(RunCli(dir, "label preview '" + (dir / "missing.txt").string() + "' -o x.png").Status, 2);
    EXPECT_EQ(RunCli(dir, "label preview '" + (dir / "flat.txt").string() + "'").Status, 2);  // no -o

    // Without a byte-order mark the file is read as UTF-16: a warning says so.
    test::WriteFileBytes(dir / "plain.txt", "ElementType1\tWidth\tHeight\r\n0\t40\t30\r\n");
    const CliRun plain = RunCli(dir, "label preview '" + (dir / "plain.txt").string() + "' -o '" + (dir / "p.png").string() + "'");
    EXPECT_EQ(plain.Status, 0);
    EXPECT_NE(test::ReadFileBytes(dir / "err").find("byte-order mark"), std::string::npos);
}

}  // namespace
}  // namespace scalink
