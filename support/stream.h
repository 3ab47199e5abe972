// Byte streams: the task's loaded import file (memory) and its export file (disk).
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace scalink {

// Raised when a file cannot be opened, read or written, or a stream cannot take a write.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TSeekOrigin : uint8_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;

    // Both return the number of bytes actually moved (0 at the end or on a failure).
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // Returns the new position; a position before the start is clamped to 0.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t NewSize) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }

    // Exactly Count bytes or EStreamError.
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    void WriteBytes(const TMyBytes& Data) { WriteBuffer(Data.data(), static_cast<int64_t>(Data.size())); }

    // Everything from the current position to the end.
    TMyBytes ReadRest();
    // Count bytes of Source from its current position; Count 0 copies all of Source from its start.
    int64_t CopyFrom(TStream& Source, int64_t Count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(TMyBytes Data) : FData(std::move(Data)) {}

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t NewSize) override;

    // Replaces the content with the whole file and rewinds; EStreamError when it cannot be read.
    void LoadFromFile(const std::filesystem::path& FileName);
    // Writes the whole content (not only from the position); EStreamError on failure.
    void SaveToFile(const std::filesystem::path& FileName) const;
    void LoadFromStream(TStream& Source);
    void SaveToStream(TStream& Dest) const;
    void Clear();

    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    TMyBytes& Bytes() { return FData; }
    const TMyBytes& Bytes() const { return FData; }

private:
    TMyBytes FData;
    int64_t FPosition = 0;
};

class TFileStream : public TStream {
public:
    enum TFileMode : uint8_t {
        fmCreate,         // create or truncate, read and write
        fmOpenRead,       // existing file, read only, others may still read and write it
        fmOpenWrite,      // existing file, write only
        fmOpenReadWrite,  // existing file, read and write
    };

    // EStreamError when the file cannot be opened in that mode.
    TFileStream(const std::filesystem::path& FileName, TFileMode Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() const override;
    void SetSize(int64_t NewSize) override;

    const std::filesystem::path& FileName() const { return FFileName; }

private:
    std::filesystem::path FFileName;
    intptr_t FHandle = -1;  // a file descriptor, or a Windows file handle
};

}  // namespace scalink
