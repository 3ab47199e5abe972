/*
 * Starts the child program with posix_spawnp, with a pipe as its standard input whose write end
 * the test keeps, and later polls it with waitpid. On a failed start the constructor leaves Pid at
 * -1, and Started, Wait, Interrupt and Kill check for that. Wait caches the exit status once it
 * has reaped the program. Kill and Interrupt send nothing after that, so a reaped pid is not
 * signalled.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace scalink::test {

struct ChildProcess::TState {
    pid_t Pid = -1;
    int Input = -1;  // the write end of the program's standard input
    std::optional<int> Status;
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& output, const ChildOptions& options)
    : state_(new TState)
{
    // argv[0] is the program as given; the pointers stay valid because program and args outlive
    // the spawn call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int input[2];
    // Both ends close on exec, but the dup2 below gives the child a standard input without that
    // flag, so the write end never reaches the child. A failed pipe leaves Pid at -1.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (options.ErrorOutput.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, options.ErrorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Last: the files above are opened from the test's folder.
    if (!options.WorkDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.WorkDir.c_str());
    // After a failed spawn the stored pid is unspecified, hence the reset to -1.
    if (posix_spawnp(&state_->Pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) state_->Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Only the child holds the read end now, so once the test closes Input the child reads end of
    // file.
    close(input[0]);
    state_->Input = input[1];
}

ChildProcess::~ChildProcess()
{
    // A program still running is killed, then given up to 10 s to be reaped. Input is closed after
    // that.
    if (!Wait(0)) {
        Kill();
        Wait(10000);
    }
    CloseInput();
    delete state_;
}

bool ChildProcess::Started() const { return state_->Pid > 0; }

std::optional<int> ChildProcess::Wait(int timeoutMs)
{
    if (state_->Status || state_->Pid <= 0) return state_->Status;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // Polls every 10 ms until the deadline; a timeoutMs of 0 polls exactly once.
        if (waitpid(state_->Pid, &status, WNOHANG) == state_->Pid) {
            state_->Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return state_->Status;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::CloseInput()
{
    if (state_->Input >= 0) close(state_->Input);
    state_->Input = -1;
}

bool ChildProcess::Interrupt()
{
    // Returns true even when nothing was sent because the program already ended or never started.
    if (state_->Pid > 0 && !state_->Status) kill(state_->Pid, SIGTERM);
    return true;
}

void ChildProcess::Kill()
{
    if (state_->Pid > 0 && !state_->Status) kill(state_->Pid, SIGKILL);
}

}  // namespace scalink::test
