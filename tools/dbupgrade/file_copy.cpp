/*
 * Copies a file with plain POSIX calls. TFd closes descriptors on every exit, CopyContent moves
 * the data in 64 KiB reads through WriteAll, and the target is created exclusively, synced and
 * closed explicitly so that a failure at any step can remove the partial copy.
 */
#include "tools/dbupgrade/file_copy.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace scalink {

namespace {

class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    // Closes now so that a late write error is seen.
    bool Close()
    {
        const int fd = FFd;
        // The descriptor is given up first, so the destructor does not close it a second time even
        // when close fails.
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

bool WriteAll(int Fd, const char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t written = ::write(Fd, Data, Size);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes also ends the copy, which keeps the loop from spinning.
        if (written <= 0) return false;
        Data += written;
        Size -= size_t(written);
    }
    return true;
}

bool CopyContent(int From, int To)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(From, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(To, buffer, size_t(got))) return false;
    }
}

}  // namespace

bool CopyFileNoOverwrite(const std::filesystem::path& Source, const std::filesystem::path& Target)
{
    TFd from(::open(Source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0) return false;
    // O_EXCL makes "does not exist yet" and the creation one step.
    TFd to(::open(Target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (to.Get() < 0) return false;
    // Success needs every byte written, the data synced to disk and a clean close.
    if (CopyContent(from.Get(), to.Get()) && ::fsync(to.Get()) == 0 && to.Close()) return true;
    std::error_code ignored;
    // Target was created here through O_EXCL, so only this copy is removed.
    std::filesystem::remove(Target, ignored);
    return false;
}

}  // namespace scalink
