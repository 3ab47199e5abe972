/*
 * Checks TMemoryStream and TFileStream against one shared script of writes, seeks, short reads,
 * resizing and ReadRest. It also covers loading, saving and copying files, and the EStreamError
 * raised when a file cannot be opened or created.
 */
#include "support/stream.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace scalink {
namespace {

// The same checks against both stream kinds.
void ExerciseStream(TStream& s)
{
    s.WriteBuffer("hello world", 11);
    EXPECT_EQ(s.Size(), 11);
    EXPECT_EQ(s.Position(), 11);
    // Five back from the end of the 11 bytes is offset 6, the start of "world".
    EXPECT_EQ(s.Seek(-5, TSeekOrigin::soEnd), 6);
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, 16), 5);  // a short read at the end
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(s.Read(buf, 4), 0);
    EXPECT_EQ(s.Seek(-100, TSeekOrigin::soCurrent), 0);  // clamped at the start
    s.SetPosition(6);
    // Six bytes written at offset 6 run one byte past the old end, so the size grows to 12.
    // SetSize then truncates to 5.
    s.WriteBuffer("WORLD!", 6);
    EXPECT_EQ(s.Size(), 12);
    s.SetSize(5);
    EXPECT_EQ(s.Size(), 5);
    s.SetPosition(0);
    const TMyBytes rest = s.ReadRest();
    EXPECT_EQ(std::string(rest.begin(), rest.end()), "hello");
    // Unlike Read, ReadBuffer throws when it cannot fill the request, here at the end of the
    // stream.
    EXPECT_THROW(s.ReadBuffer(buf, 1), EStreamError);
}

TEST(Stream, MemoryStreamReadsWritesAndSeeks)
{
    TMemoryStream s;
    ExerciseStream(s);
}

TEST(Stream, FileStreamReadsWritesAndSeeks)
{
    test::TempDir dir;
    TFileStream s(dir / "f.bin", TFileStream::fmCreate);
    ExerciseStream(s);
}

TEST(Stream, FilesLoadSaveAndCopy)
{
    test::TempDir dir;
    test::WriteFileBytes(dir / "in.txt", std::string("a\0b", 3));
    TMemoryStream m;
    m.LoadFromFile(dir / "in.txt");
    EXPECT_EQ(m.Bytes(), (TMyBytes{'a', 0, 'b'}));
    m.SaveToFile(dir / "out.txt");
    EXPECT_EQ(test::ReadFileBytes(dir / "out.txt"), std::string("a\0b", 3));

    TFileStream read(dir / "out.txt", TFileStream::fmOpenRead);
    TMemoryStream copy;
    // A count of 0 copies the whole freshly opened source, all 3 bytes.
    EXPECT_EQ(copy.CopyFrom(read, 0), 3);
    EXPECT_EQ(copy.Bytes(), m.Bytes());
    EXPECT_EQ(read.Write("x", 1), 0);  // opened read-only
}

TEST(Stream, MissingFilesRaiseStreamErrors)
{
    test::TempDir dir;
    TMemoryStream m;
    EXPECT_THROW(m.LoadFromFile(dir / "missing.txt"), EStreamError);
    EXPECT_THROW(TFileStream(dir / "missing.txt", TFileStream::fmOpenRead), EStreamError);
    EXPECT_THROW(TFileStream(dir / "no" / "dir.txt", TFileStream::fmCreate), EStreamError);
    EXPECT_THROW(m.SaveToFile(dir / "no" / "dir.txt"), EStreamError);
}

}  // namespace
}  // namespace scalink
