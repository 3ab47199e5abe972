/*
 * Builds patterned test files and reads back what the emulated scale holds for a data kind, where
 * an absent file reads as empty bytes.
 */
#include "integration/file_transfer_fixture.h"

#include "tools/scalesim/file_transfer_kit.h"

namespace scalink::test {

std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    // Adding i / 1024 shifts the pattern once per 1024 bytes, so one chunk's bytes differ from the
    // next chunk's.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 1024) % 251);
    return bytes;
}

std::u16string FileTransferTest::PatternFile(const std::string& name, size_t size)
{
    std::filesystem::create_directories((dir_ / name).parent_path());
    WriteFileBytes(dir_ / name, PatternBytes(size));
    return U16(dir_ / name);
}

TMyBytes FileTransferTest::Held(int32_t Kind) const
{
    return sim::HeldFile(scales_[0], Kind).value_or(TMyBytes{});
}

}  // namespace scalink::test
