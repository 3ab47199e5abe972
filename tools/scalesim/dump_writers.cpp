/*
 * Keeps one process-wide table from data kind to dump folder and writer behind a single mutex, and
 * hands out copies, so no lock is held while a writer runs. The file helpers write through a .part
 * file that is renamed over the target.
 */
#include "tools/scalesim/dump_writers.h"

#include <fstream>
#include <stdexcept>

namespace scalink::sim {

TSimDumpWriters& TSimDumpWriters::Global()
{
    // A function-local static is built on its first call, so registrars in other files can use it
    // during static start-up whatever their order.
    static TSimDumpWriters writers;
    return writers;
}

void TSimDumpWriters::Register(int32_t kind, std::string folder, TSimDumpWriter writer)
{
    std::lock_guard guard(lock_);
    // Registering a kind again replaces its entry.
    entries_[kind] = TSimDumpEntry{std::move(folder), std::move(writer)};
}

void TSimDumpWriters::Remove(int32_t kind)
{
    std::lock_guard guard(lock_);
    entries_.erase(kind);
}

TSimDumpEntry TSimDumpWriters::Find(int32_t kind) const
{
    std::lock_guard guard(lock_);
    const auto it = entries_.find(kind);
    // An unknown kind gives a default entry: empty Folder and empty Writer.
    return it == entries_.end() ? TSimDumpEntry{} : it->second;
}

std::map<int32_t, TSimDumpEntry> TSimDumpWriters::Entries() const
{
    std::lock_guard guard(lock_);
    return entries_;
}

void WriteDumpFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        // Closing first lets a failed flush show in the stream state.
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::error_code error;
    // Renaming replaces any earlier file at path.
    std::filesystem::rename(temporary, path, error);
    if (error) throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
}

void WriteDumpFile(const std::filesystem::path& path, const TMyBytes& bytes)
{
    WriteDumpFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string HexText(const TMyBytes& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // High nibble first: 0x5C gives "5c".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace scalink::sim
