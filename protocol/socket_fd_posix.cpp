/*
 * Implements the descriptor owner, IPv4 address parsing and the readiness wait. TSocketFd hands
 * its descriptor over through Release, so a moved-from object holds -1 and only the new owner
 * closes it.
 */
#include "protocol/socket_fd.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace scalink {

TSocketFd& TSocketFd::operator=(TSocketFd&& other) noexcept
{
    // Without the self-move check, Close would shut the descriptor and Release would then hand
    // back -1.
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int TSocketFd::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void TSocketFd::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::optional<sockaddr_in> MakeSockAddr(const std::string& host, uint16_t port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return std::nullopt;
    return addr;
}

std::optional<sockaddr_in> MakeSockAddr(const std::u16string& host, uint16_t port)
{
    std::string narrow;
    for (char16_t c : host) {
        // Only ASCII is narrowed. A NUL or any wider code unit rejects the whole text instead of
        // truncating it.
        if (c == 0 || c > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    return MakeSockAddr(narrow, port);
}

bool WaitReadable(int fd, int timeoutMs)
{
    const TDeadline deadline(timeoutMs);
    while (true) {
        pollfd pfd{fd, POLLIN, 0};
        // The wait is recomputed from one deadline on each round, so an interrupted poll resumes
        // with the time left instead of restarting the full timeout.
        const int rc = ::poll(&pfd, 1, deadline.RemainingMs());
        if (rc > 0) return true;
        if (rc == 0) return false;
        // Interruptions are retried; any other poll error is reported as false, the same as a
        // time-out.
        if (errno != EINTR) return false;
    }
}

}  // namespace scalink
