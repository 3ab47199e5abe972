// scalink label preview end to end: label definition files become PNG pictures of the label's size,
// made through the exports, pixel for pixel the picture the library's own drawing gives (scalink-dev):
// a definition's every dot, a packed label file's picture as the scale prints it.
#include "cli_run.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace scalink {
namespace {

using test::RunScalink;

const std::filesystem::path kExamples =
    (std::filesystem::path(SCALINK_FIXTURES_DIR) / ".." / ".." / "examples").lexically_normal();

struct Picture {
    int Width = 0, Height = 0;
    std::vector<bool> Black;
};

Picture ReadPng(const std::filesystem::path& file)
{
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        picture.Width = cairo_image_surface_get_width(surface);
        picture.Height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                picture.Black.push_back((pixel & 0xFFFFFF) == 0);
            }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// The sample label as UTF-16 text (little- or big-endian, with or without a mark), its label row
// given another width.
std::string Utf16Label(const std::string& width, bool bigEndian, bool mark)
{
    std::string text = test::ReadFileBytes(kExamples / "price_label.txt").substr(3);  // after the UTF-8 mark
    const std::string labelRow = "\n0\t0\t\t\t0\t0\t60\t40";
    const size_t at = text.find(labelRow);
    if (at != std::string::npos) text.replace(at, labelRow.size(), "\n0\t0\t\t\t0\t0\t" + width + "\t40");
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) {
        const char units[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};  // the sample is ASCII
        bytes.append(units, 2);
    }
    return bytes;
}

TEST(LabelPreviewCli, PicturesThroughTheExportsMatchTheLibrarysDrawing)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "narrow-le.txt", Utf16Label("30.5", false, false));  // 244 dots: rows start mid-byte
    test::WriteFileBytes(dir / "narrow-be.txt", Utf16Label("30.5", true, true));
    ASSERT_EQ(RunScalink(dir.path(), "label pack '" + (kExamples / "price_label.txt").string() + "' -o packed.txt").Status, 0);
    // A border rectangle on 82 x 86 dots, whose last four dots fill no whole byte.
    test::WriteFileBytes(dir / "border.txt", "\xEF\xBB\xBF"
                                             "ElementType1\tElementType2\tX\tY\tWidth\tHeight\r\n"
                                             "0\t\t0\t0\t10.25\t10.75\r\n"
                                             "200\t3\t0\t0\t10.125\t10.625\r\n");
    ASSERT_EQ(RunScalink(dir.path(), "label pack border.txt -o border-packed.txt").Status, 0);
    struct Case {
        std::filesystem::path File;
        int Width, Height;
    } cases[] = {{kExamples / "price_label.txt", 480, 320},
                 {kExamples / "cjk_label.txt", 320, 240},
                 {dir / "narrow-le.txt", 244, 320},
                 {dir / "narrow-be.txt", 244, 320},
                 {dir / "packed.txt", 480, 320},
                 {dir / "border.txt", 82, 86},
                 {dir / "border-packed.txt", 82, 86}};
    for (const auto& c : cases) {
        const std::string name = c.File.filename().string();
        const auto run = RunScalink(dir.path(), "label preview '" + c.File.string() + "' -o shown.png");
        EXPECT_EQ(run.Status, 0) << name << run.Err;
        EXPECT_NE(run.Out.find("wrote shown.png"), std::string::npos) << name;
        const auto dev = test::RunProgram(dir.path(), SCALINK_DEV_PATH, "picture '" + c.File.string() + "' -o drawn.png");
        EXPECT_EQ(dev.Status, 0) << name << dev.Err;
        const Picture shown = ReadPng(dir / "shown.png"), drawn = ReadPng(dir / "drawn.png");
        EXPECT_EQ(shown.Width, c.Width) << name;
        EXPECT_EQ(shown.Height, c.Height) << name;
        EXPECT_EQ(drawn.Width, c.Width) << name;
        EXPECT_TRUE(shown.Black == drawn.Black) << name << ": the pictures differ";
        EXPECT_NE(std::count(shown.Black.begin(), shown.Black.end(), true), 0) << name << ": nothing drawn";
        if (name.rfind("border", 0) == 0 && shown.Black.size() == 82u * 86) {
            // The definition shows every dot of the design; the packed file what the scale prints
            // from the 881 bytes it receives, without the last four dots.
            const bool packed = name == "border-packed.txt";
            for (const auto& [x, y] : {std::pair{0, 0}, {81, 0}, {0, 85}, {77, 85}})
                EXPECT_TRUE(shown.Black[static_cast<size_t>(y * 82 + x)]) << name << " " << x << "," << y;
            EXPECT_EQ(shown.Black[85 * 82 + 81], !packed) << name;
            EXPECT_EQ(run.Out.find("as the scale prints it") != std::string::npos, packed) << name;
        }
    }
}

TEST(LabelPreviewCli, FailuresHaveAMessageAndAnExitCode)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "flat.txt", "\xEF\xBB\xBF" "ElementType1\tWidth\tHeight\r\n0\t40\t0\r\n");
    const auto empty = RunScalink(dir.path(), "label preview flat.txt -o x.png");
    EXPECT_EQ(empty.Status, 3);
    EXPECT_NE(empty.Err.find("no width or no height"), std::string::npos);
    test::WriteFileBytes(dir / "huge.txt", "\xEF\xBB\xBF" "ElementType1\tWidth\tHeight\r\n0\t9000\t9000\r\n");
    const auto huge = RunScalink(dir.path(), "label preview huge.txt -o x.png");
    EXPECT_EQ(huge.Status, 3);
    EXPECT_NE(huge.Err.find("larger than a label picture"), std::string::npos) << huge.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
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
