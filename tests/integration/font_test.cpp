// Font packages against an emulated scale: the INI's language section in file order, 512-byte chunks
// per file with Param from 0, the code page in the closing packet, progress in bytes, a declined
// file, and packages that name no file or a missing one.
#include "integration/file_transfer_fixture.h"

#include "protocol/sttp_frame.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class FontTest : public FileTransferTest {
protected:
    void SetUp() override
    {
        FileTransferTest::SetUp();
        sim::TSimIdentity identity = scales_[0].Identity();
        identity.Language = 2;
        scales_[0].SetIdentity(identity);
        first_ = PatternBytes(1100);
        second_ = std::string(512, 's');
        WriteFileBytes(dir_ / "fonts" / "Files" / "first.ttf", first_);
        WriteFileBytes(dir_ / "fonts" / "Files" / "second.ttf", second_);
    }

    std::u16string Ini(const std::string& content)
    {
        WriteFileBytes(dir_ / "fonts" / "font.ini", content);
        return U16(dir_ / "fonts" / "font.ini");
    }

    // Params of the frames with command Cmd.
    std::vector<uint16_t> Params(uint16_t Cmd) const
    {
        std::vector<uint16_t> params;
        for (const TFrame& frame : Received(Cmd)) params.push_back(frame.Head.Param);
        return params;
    }

    std::string first_, second_;
};

const char kPackage[] =
    "[CodePage]\r\n1=1252\r\n2=936\r\n"
    "[1]\r\n40B0=second.ttf\r\n"
    "[2]\r\n40A0=first.ttf\r\n40a1=second.ttf\r\n";

TEST_F(FontTest, FilesOfTheLanguageThenTheCodePage)
{
    const auto reports = RunTask(ptDown, 4096, Ini(kPackage));
    EXPECT_EQ(
        reports,
        (std::vector<TTriple>{
            {1, 0, 1612}, {1, 512, 1612}, {1, 1024, 1612}, {1, 1100, 1612}, {1, 1612, 1612}, {0, 5, 1612}}));
    const auto first = Received(0x40A0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Params(0x40A0), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(first[2].Data, Bytes(first_.substr(1024)));
    EXPECT_EQ(Params(0x40A1), (std::vector<uint16_t>{0}));
    EXPECT_TRUE(Received(0x40B0).empty());
    const auto closing = Received(0xD550);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].Data, (TMyBytes{0xA8, 0x03, 0, 0}));
    EXPECT_EQ(closing[0].Head.Param, 0);
    EXPECT_EQ(scales_[0].Store().Get(4096, 0x40A0), Bytes(first_));
    EXPECT_EQ(scales_[0].Store().Get(4096, 0x40A1), Bytes(second_));
}

TEST_F(FontTest, DeclinedFileSkipsOnlyItsRest)
{
    // Declined at its first chunk: the rest of the first file is skipped.
    scales_[0].Faults().Add(TSimFault::Error(1, 0x40A0));
    EXPECT_EQ(Last(RunTask(ptDown, 4096, Ini(kPackage))), TTriple(0, 3, 1612));
    EXPECT_EQ(Params(0x40A0), (std::vector<uint16_t>{0}));
    EXPECT_EQ(Params(0x40A1), (std::vector<uint16_t>{0}));

    // Declined at its last chunk: nothing of it remains, and the next file is still sent whole.
    ForgetReceived();
    scales_[0].Faults().Clear();
    TSimFault last = TSimFault::Error(1, 0x40A0);
    last.Param = 2;
    scales_[0].Faults().Add(last);
    EXPECT_EQ(Last(RunTask(ptDown, 4096, Ini(kPackage))), TTriple(0, 5, 1612));
    EXPECT_EQ(Params(0x40A1), (std::vector<uint16_t>{0}));
    EXPECT_EQ(Received(0xD550).size(), 1u);
}

TEST_F(FontTest, PackagesThatNameNothingUsable)
{
    // No section for the scale's language, or no INI at all: nothing is sent.
    EXPECT_EQ(RunTask(ptDown, 4096, Ini("[CodePage]\r\n2=936\r\n[1]\r\n40A0=first.ttf\r\n")),
              (std::vector<TTriple>{{1, 0, 0}, {340, 0, 0}}));
    EXPECT_EQ(RunTask(ptDown, 4096, U16(dir_ / "none.ini")), (std::vector<TTriple>{{1, 0, 0}, {340, 0, 0}}));
    // A file that is not there, or a name that reaches outside the "Files" folder.
    EXPECT_EQ(RunTask(ptDown, 4096, Ini("[2]\r\n40A0=first.ttf\r\n40A1=missing.ttf\r\n")),
              (std::vector<TTriple>{{257, 0, 0}}));
    EXPECT_EQ(RunTask(ptDown, 4096, Ini("[2]\r\n40A0=../font.ini\r\n")), (std::vector<TTriple>{{257, 0, 0}}));
    EXPECT_TRUE(Received(0x40A0).empty());
    EXPECT_TRUE(Received(0xD550).empty());
}

}  // namespace
}  // namespace scalink::test
