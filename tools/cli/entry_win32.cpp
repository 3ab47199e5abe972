// Windows entry: the arguments arrive in UTF-16 (wmain), so every name survives, and are handed on
// in UTF-8, the tool's own encoding. Output is written as bytes: the same text and JSON as on Linux
// (no CR added before LF) and unaltered binary data (httpcache --stdout). A console shows that UTF-8
// while the tool runs.
#include "run_tool.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8Of(const wchar_t* text)
{
    const int length = static_cast<int>(wcslen(text));
    if (length == 0) return {};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

UINT gConsoleCodePage = 0;

void RestoreConsoleCodePage()
{
    if (gConsoleCodePage != 0) ::SetConsoleOutputCP(gConsoleCodePage);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8Of(argv[i]));
    std::vector<char*> pointers;
    for (auto& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // The console's code page belongs to the user's session: put back what it was on any exit.
    const UINT codePage = ::GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        gConsoleCodePage = codePage;
        std::atexit(&RestoreConsoleCodePage);
    }
    return scalink::cli::RunTool(argc, pointers.data());
}
