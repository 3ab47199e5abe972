// A program a test runs in a process of its own: standard output and standard error into a file,
// standard input a pipe the test may close. The same calls on Linux (posix_spawn) and Windows
// (CreateProcessW).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scalink::test {

struct ChildOptions {
    // The program's current folder; empty: the test's.
    std::filesystem::path WorkDir;
    // Where its standard error goes; empty: into output with its standard output.
    std::filesystem::path ErrorOutput;
};

class ChildProcess {
public:
    // Starts program with args (a bare name is looked up in PATH on Linux); Started() tells whether it did.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& output, const ChildOptions& options = {});
    // Ends the program if it still runs, and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // Its exit status once it has ended, waiting up to timeoutMs for that; nothing while it runs.
    // A program ended by a signal (Linux) reports -1.
    std::optional<int> Wait(int timeoutMs);
    // Closes its standard input: it reads the end of it.
    void CloseInput();
    // Asks it to stop as Ctrl-C would: SIGTERM on Linux, Ctrl-Break on Windows. False when that
    // cannot be sent: on Windows a test without a console (every program under Wine) has none to
    // send it through; closing the input is the way left there.
    bool Interrupt();
    // Ends it at once.
    void Kill();

private:
    struct TState;
    TState* state_;
};

}  // namespace scalink::test
