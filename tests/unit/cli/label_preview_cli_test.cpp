// scalink label preview end to end: the shipped sample labels become PNG pictures of the label's size.
#include "cli_run.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace scalink {
namespace {

using test::RunScalink;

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
        const auto run = RunScalink(dir.path(), "label preview '" + (examples / c.File).string() + "' -o '" + png.string() + "'");
        EXPECT_EQ(run.Status, 0) << run.Err;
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
    const auto empty = RunScalink(dir.path(), "label preview flat.txt -o x.png");
    EXPECT_EQ(empty.Status, 3);
    EXPECT_NE(empty.Err.find("no width or no height"), std::string::npos);
    EXPECT_EQ(RunScalink(dir.path(), "label preview missing.txt -o x.png").Status, 2);
    EXPECT_EQ(RunScalink(dir.path(), "label preview flat.txt").Status, 2);  // no -o

    // Without a byte-order mark the file is read as UTF-16: a warning says so.
    test::WriteFileBytes(dir / "plain.txt", "ElementType1\tWidth\tHeight\r\n0\t40\t30\r\n");
    const auto plain = RunScalink(dir.path(), "label preview plain.txt -o p.png");
    EXPECT_EQ(plain.Status, 0);
    EXPECT_NE(plain.Err.find("byte-order mark"), std::string::npos);
}

}  // namespace
}  // namespace scalink
