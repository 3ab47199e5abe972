/*
 * Starts the child program with CreateProcessW. An inheritable pipe becomes its standard input,
 * and the output files are opened inheritable and shared for reading. The arguments are joined
 * into one quoted command line. Right after the start, the test closes its copies of the child's
 * handles and keeps only the process handle and the pipe's write end. Wait caches the exit code,
 * and Kill and Interrupt do nothing once it is cached.
 */
#include "support/child_process.h"

#include <windows.h>

namespace scalink::test {

namespace {

std::wstring Wide(const std::string& text)
{
    // Each UTF-8 byte yields at most one UTF-16 unit, so text.size() is room enough. A failed
    // conversion gives an empty string.
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back: quoted, with the backslashes
// before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg)
{
    // Every argument starts with a space; CreateProcessW gets line.data() + 1, which skips the
    // first one.
    line += L" \"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
        } else {
            // Before a quote, the pending backslashes are written again, plus one that escapes the
            // quote. For the argument a\"b, one pending backslash becomes three, giving "a\\\"b".
            if (c == L'"') line.append(slashes + 1, L'\\');
            slashes = 0;
        }
        line += c;
    }
    line.append(slashes, L'\\');
    line += L'"';
}

}  // namespace

struct ChildProcess::TState {
    HANDLE Process = nullptr;
    HANDLE Input = nullptr;  // the write end of the program's standard input
    std::optional<int> Status;
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& output, const ChildOptions& options)
    : state_(new TState)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inputRead = nullptr;
    if (!CreatePipe(&inputRead, &state_->Input, &inherited, 0)) return;
    // The write end stays with the test alone, so closing it gives the program end of file.
    SetHandleInformation(state_->Input, HANDLE_FLAG_INHERIT, 0);
    // Shared for reading: the test reads the output while the program writes it.
    const auto create = [&](const std::filesystem::path& path) {
        return CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE out = create(output);
    // Without ErrorOutput both standard handles are the same file handle, which is closed only
    // once below.
    HANDLE err = options.ErrorOutput.empty() ? out : create(options.ErrorOutput);
    // If either file could not be opened, no process starts and Started stays false.
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        std::wstring line;
        AppendQuoted(line, program.wstring());
        for (const std::string& arg : args) AppendQuoted(line, Wide(arg));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inputRead;
        startup.hStdOutput = out;
        startup.hStdError = err;
        // An empty WorkDir passes null, so the program starts in the test's current folder.
        const std::wstring workDir = options.WorkDir.wstring();
        PROCESS_INFORMATION info{};
        // A process group of its own: a console event meant for it reaches nothing else.
        if (CreateProcessW(program.wstring().c_str(), line.data() + 1, nullptr, nullptr, TRUE,
                           CREATE_NEW_PROCESS_GROUP, nullptr, workDir.empty() ? nullptr : workDir.c_str(), &startup,
                           &info)) {
            // The thread handle is not needed, and only the process handle is kept.
            CloseHandle(info.hThread);
            state_->Process = info.hProcess;
        }
    }
    // The program holds inherited copies, so the test's handles are closed whether or not it
    // started.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != out && err != INVALID_HANDLE_VALUE) CloseHandle(err);
    CloseHandle(inputRead);
}

ChildProcess::~ChildProcess()
{
    if (!Wait(0)) {
        Kill();
        Wait(10000);
    }
    CloseInput();
    if (state_->Process) CloseHandle(state_->Process);
    delete state_;
}

bool ChildProcess::Started() const { return state_->Process != nullptr; }

std::optional<int> ChildProcess::Wait(int timeoutMs)
{
    if (state_->Status || !state_->Process) return state_->Status;
    // A timeout of 0 only checks whether the program has ended.
    if (WaitForSingleObject(state_->Process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    // The code is read only after the process is signalled, so it is the final exit code; a Kill
    // makes it 1.
    GetExitCodeProcess(state_->Process, &code);
    state_->Status = static_cast<int>(code);
    return state_->Status;
}

void ChildProcess::CloseInput()
{
    if (state_->Input) CloseHandle(state_->Input);
    state_->Input = nullptr;
}

// Ctrl-Break to the program's process group: it shares the test's console, when the test has one.
bool ChildProcess::Interrupt()
{
    // False when there is no process or its status is already cached.
    if (!state_->Process || state_->Status) return false;
    // The program was started as the leader of a new process group, so its process id also names
    // that group.
    return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, GetProcessId(state_->Process)) != 0;
}

void ChildProcess::Kill()
{
    if (state_->Process && !state_->Status) TerminateProcess(state_->Process, 1);
}

}  // namespace scalink::test
