/*
 * Implements TFileStream over a Win32 file handle kept in the integer FHandle: the constructor
 * opens it with CreateFileW or throws EStreamError, and the other methods map onto ReadFile,
 * WriteFile, SetFilePointerEx, GetFileSizeEx and SetEndOfFile, with results shaped like the Linux
 * build's.
 */
#include "support/stream.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace scalink {

namespace {

HANDLE Handle(intptr_t Value)
{
    return reinterpret_cast<HANDLE>(Value);
}

std::string NameForMessage(const std::filesystem::path& FileName)
{
    // UTF-8 for messages, so a name's characters survive whatever the code page.
    const std::u8string utf8 = FileName.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

// Wide names, so any character of a name works; other processes may go on reading, writing, renaming
// or deleting the file while it is open, as on Linux.
TFileStream::TFileStream(const std::filesystem::path& FileName, TFileMode Mode) : FFileName(FileName)
{
    // By default read-write on an existing file; fmCreate keeps read-write and creates or empties
    // the file, while the other modes narrow the access.
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (Mode) {
        case fmCreate:
            disposition = CREATE_ALWAYS;
            break;
        case fmOpenRead:
            access = GENERIC_READ;
            break;
        case fmOpenWrite:
            access = GENERIC_WRITE;
            break;
        case fmOpenReadWrite:
            break;
    }
    const HANDLE handle =
        CreateFileW(FileName.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw EStreamError("cannot open " + NameForMessage(FileName) + ": Windows error " +
                           std::to_string(GetLastError()));
    FHandle = reinterpret_cast<intptr_t>(handle);
}

TFileStream::~TFileStream()
{
    if (FHandle != -1) CloseHandle(Handle(FHandle));
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    int64_t done = 0;
    while (done < Count) {
        DWORD got = 0;
        // Chunks of at most 1 GiB fit the DWORD count; a read of zero bytes means end of file.
        const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(Count - done, 1 << 30));
        if (!ReadFile(Handle(FHandle), static_cast<char*>(Buffer) + done, chunk, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    int64_t done = 0;
    while (done < Count) {
        DWORD put = 0;
        // Writes in the same chunks; put == 0 ends the loop, so a short count means not all was
        // written.
        const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(Count - done, 1 << 30));
        if (!WriteFile(Handle(FHandle), static_cast<const char*>(Buffer) + done, chunk, &put, nullptr) ||
            put == 0)
            break;
        done += put;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const DWORD method = Origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                         : Origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                            : FILE_END;
    LARGE_INTEGER distance, position;
    distance.QuadPart = Offset;
    if (!SetFilePointerEx(Handle(FHandle), distance, &position, method)) {
        // Before the start: stay at the start, as the Linux build does.
        distance.QuadPart = 0;
        if (!SetFilePointerEx(Handle(FHandle), distance, &position, Offset < 0 ? FILE_BEGIN : FILE_CURRENT))
            return 0;
    }
    return std::max<int64_t>(position.QuadPart, 0);
}

int64_t TFileStream::Size() const
{
    LARGE_INTEGER size;
    // A size that cannot be read is reported as 0.
    return GetFileSizeEx(Handle(FHandle), &size) ? size.QuadPart : 0;
}

void TFileStream::SetSize(int64_t NewSize)
{
    const int64_t position = Position();
    LARGE_INTEGER at;
    at.QuadPart = std::max<int64_t>(NewSize, 0);
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer goes to NewSize
    // first, with a negative size taken as 0.
    if (!SetFilePointerEx(Handle(FHandle), at, nullptr, FILE_BEGIN) || !SetEndOfFile(Handle(FHandle)))
        throw EStreamError("cannot resize " + NameForMessage(FFileName));
    // The old position comes back, capped at the new size: at 100, SetSize(40) leaves 40 and
    // SetSize(200) leaves 100.
    Seek(std::min(position, Size()), TSeekOrigin::soBeginning);
}

}  // namespace scalink
