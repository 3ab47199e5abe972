// Small POSIX socket helpers shared by the UDP and TCP clients and the scale emulator.
#pragma once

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

// Milliseconds left until deadline, never negative.
class TDeadline {
public:
    explicit TDeadline(int timeoutMs);
    int RemainingMs() const;
    bool Expired() const { return RemainingMs() == 0; }

private:
    int64_t endNs_;
};

}  // namespace scalink
