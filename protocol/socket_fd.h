// Small POSIX socket helpers of the Linux side: the library's sockets (net_socket_posix.cpp), the
// scale emulator and the tests.
#pragma once

#include "protocol/deadline.h"

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

namespace scalink {

// Owns one file descriptor; closes it on destruction.
class TSocketFd {
public:
    TSocketFd() = default;
    explicit TSocketFd(int fd) : fd_(fd) {}
    ~TSocketFd() { Close(); }
    TSocketFd(TSocketFd&& other) noexcept : fd_(other.Release()) {}
    TSocketFd& operator=(TSocketFd&& other) noexcept;
    TSocketFd(const TSocketFd&) = delete;
    TSocketFd& operator=(const TSocketFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();
    void Close();

private:
    int fd_ = -1;
};

// IPv4 socket address from dotted text; nothing when the text is not an address.
std::optional<sockaddr_in> MakeSockAddr(const std::u16string& host, uint16_t port);
std::optional<sockaddr_in> MakeSockAddr(const std::string& host, uint16_t port);

// Waits until fd is readable (or has an error or hang-up pending), at most timeoutMs (negative counts
// as 0). Returns false on time-out.
bool WaitReadable(int fd, int timeoutMs);

}  // namespace scalink
