#include "console.h"

#include <io.h>
#include <windows.h>

namespace scalink::cli {

namespace {
HANDLE ConsoleOf(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}
}  // namespace

// A console counts only once it has been switched to virtual-terminal processing (Windows 10 and
// later); an older console, or a pipe, gets the plain lines.
bool IsTerminal(std::FILE* stream)
{
    const HANDLE console = ConsoleOf(stream);
    DWORD mode = 0;
    if (!console || !::GetConsoleMode(console, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int TerminalRows(std::FILE* stream)
{
    const HANDLE console = ConsoleOf(stream);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!console || !::GetConsoleScreenBufferInfo(console, &info)) return 24;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return rows > 0 ? rows : 24;
}

}  // namespace scalink::cli
