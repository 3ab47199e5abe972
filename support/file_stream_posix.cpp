/*
 * Implements TFileStream over a POSIX descriptor: the constructor opens it or throws EStreamError,
 * the destructor closes it, and Read, Write, Seek, Size and SetSize call read, write, lseek, fstat
 * and ftruncate on it.
 */
#include "support/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace scalink {

namespace {

int OpenFlags(TFileStream::TFileMode Mode)
{
    switch (Mode) {
        case TFileStream::fmCreate:
            // fmCreate creates or empties the file and allows both reading and writing.
            return O_RDWR | O_CREAT | O_TRUNC;
        case TFileStream::fmOpenRead:
            return O_RDONLY;
        case TFileStream::fmOpenWrite:
            return O_WRONLY;
        case TFileStream::fmOpenReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

}  // namespace

TFileStream::TFileStream(const std::filesystem::path& FileName, TFileMode Mode) : FFileName(FileName)
{
    // A new file gets mode 0666 less the umask; O_CLOEXEC keeps the descriptor out of child
    // processes.
    FHandle = ::open(FileName.c_str(), OpenFlags(Mode) | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EStreamError("cannot open " + FileName.string() + ": " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) ::close(static_cast<int>(FHandle));
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    int64_t done = 0;
    while (done < Count) {
        const ssize_t n = ::read(static_cast<int>(FHandle), static_cast<char*>(Buffer) + done,
                                 static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        // End of file or a failure ends the loop, so the count returned may be short of Count.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    int64_t done = 0;
    while (done < Count) {
        const ssize_t n = ::write(static_cast<int>(FHandle), static_cast<const char*>(Buffer) + done,
                                  static_cast<size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    off_t pos = ::lseek(static_cast<int>(FHandle), static_cast<off_t>(Offset), whence);
    // When the seek fails, a negative Offset goes to the start and any other leaves the position
    // as it was: at 10, Seek(-20, soCurrent) fails and ends at 0.
    if (pos < 0) pos = ::lseek(static_cast<int>(FHandle), 0, Offset < 0 ? SEEK_SET : SEEK_CUR);
    return std::max<int64_t>(pos, 0);
}

int64_t TFileStream::Size() const
{
    struct stat st {};
    return ::fstat(static_cast<int>(FHandle), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

void TFileStream::SetSize(int64_t NewSize)
{
    if (::ftruncate(static_cast<int>(FHandle), static_cast<off_t>(std::max<int64_t>(NewSize, 0))) != 0)
        throw EStreamError("cannot resize " + FFileName.string());
    // ftruncate leaves the offset alone, so a position past the new end is moved to the end.
    if (Position() > Size()) Seek(0, TSeekOrigin::soEnd);
}

}  // namespace scalink
