// Product images checked by MD5 against an emulated scale: the ask per row, an image sent in its
// header and 1020-byte chunks when wanted, one exchange when held, a CJK name in code page 936, an
// unreadable image and the delete.
#include "integration/file_transfer_fixture.h"

#include "items/code_page.h"
#include "items/md5_text.h"
#include "tools/scalesim/sim_dumper.h"

namespace scalink::test {
namespace {

class ImageMd5Test : public FileTransferTest {
protected:
    std::u16string List(const std::vector<std::string>& paths)
    {
        std::vector<TTextRow> rows;
        for (const std::string& path : paths) rows.push_back({path});
        return ImportFile("images.txt", {"Path"}, rows);
    }

    // N, name, M, MD5 as the packets carry them.
    static TMyBytes NameAndMd5(const TMyBytes& name, const std::string& content)
    {
        TMyBytes part{static_cast<uint8_t>(name.size())};
        part.insert(part.end(), name.begin(), name.end());
        part.push_back(32);
        const std::string md5 = Md5Text(Bytes(content));
        part.insert(part.end(), md5.begin(), md5.end());
        return part;
    }
};

TEST_F(ImageMd5Test, WantedImagesAreSentHeldOnesCostOneExchange)
{
    const std::string apple = PatternBytes(2040);
    const std::string pear(100, 'p');
    const auto applePath = dir_ / "img" / "apple.png";
    const auto pearPath = dir_ / "img" / "\xE6\xA2\xA8.png";  // "pear" in Chinese
    WriteFileBytes(applePath, apple);
    WriteFileBytes(pearPath, pear);
    const auto list = List({applePath.string(), pearPath.string()});
    const TMyBytes pearName = EncodeText(u"\u68A8.png", 936);
    ASSERT_EQ(pearName.size(), 6u);

    EXPECT_EQ(RunTask(ptDown, 43, list), (std::vector<TTriple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    const auto asks = Received(0x401C);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].Data, NameAndMd5(Bytes("apple.png"), apple));
    EXPECT_EQ(asks[1].Data, NameAndMd5(pearName, pear));
    EXPECT_EQ(asks[1].Head.Param, 1);

    const auto sends = Received(0x401D);
    ASSERT_EQ(sends.size(), 5u);  // apple: header and two chunks; pear: header and one chunk
    TMyBytes header{0, 0, 0, 0, 0xF8, 0x07, 0, 0};
    const TMyBytes appleName = NameAndMd5(Bytes("apple.png"), apple);
    header.insert(header.end(), appleName.begin(), appleName.end());
    EXPECT_EQ(sends[0].Data, header);
    TMyBytes chunk2{2, 0, 0, 0};
    chunk2.insert(chunk2.end(), apple.begin() + 1020, apple.end());
    EXPECT_EQ(sends[1].Data.size(), 1024u);
    EXPECT_EQ(sends[2].Data, chunk2);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(sends[k].Head.Param, 0);
    EXPECT_EQ(sends[4].Head.Param, 1);
    EXPECT_EQ(scales_[0].Store().Count(43), 2u);
    // --dump writes each image under its name, in UTF-8.
    ASSERT_TRUE(sim::DumpScale(scales_[0], dir_ / "dump"));
    EXPECT_EQ(ReadFileBytes(dir_ / "dump" / scales_[0].Address() / "images" / "\xE6\xA2\xA8.png"), pear);

    // Both held now: one ask each. An image that changed is wanted again.
    ForgetReceived();
    EXPECT_EQ(Last(RunTask(ptDown, 43, list)), TTriple(0, 2, 2));
    EXPECT_EQ(Received(0x401C).size(), 2u);
    EXPECT_TRUE(Received(0x401D).empty());
    WriteFileBytes(pearPath, "changed");
    ForgetReceived();
    EXPECT_EQ(Last(RunTask(ptDown, 43, list)), TTriple(0, 2, 2));
    EXPECT_EQ(Received(0x401D).size(), 2u);

    EXPECT_EQ(RunTask(ptDel, 43), (std::vector<TTriple>{{1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(scales_[0].Store().Count(43), 0u);
}

TEST_F(ImageMd5Test, UnreadableImageEndsTheTaskWithACode)
{
    WriteFileBytes(dir_ / "a.png", "aaa");
    const auto list = List({(dir_ / "a.png").string(), (dir_ / "missing.png").string()});
    EXPECT_EQ(Last(RunTask(ptDown, 43, list)), TTriple(341, 2, 2));
    EXPECT_EQ(Received(0x401C).size(), 1u);
    // An ask answered without its byte is not taken as "held".
    ForgetReceived();
    scales_[0].Faults().Add(sim::TSimFault::ShortData(0, 0x401C));
    EXPECT_EQ(Last(RunTask(ptDown, 43, List({(dir_ / "a.png").string()}))), TTriple(260, 1, 1));
}

}  // namespace
}  // namespace scalink::test
