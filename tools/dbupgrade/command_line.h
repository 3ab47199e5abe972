// Vellumark's command line: --no-window, --dir DIR, --help.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace scalink {

struct TCommandLine {
    bool NoWindow = false;
    std::filesystem::path Dir;      // empty: the program's own folder
    std::optional<int> ExitStatus;  // set when the program ends at once (--help, a usage error)
};

// Help goes to Out, usage errors to Err (status 2).
TCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err);

}  // namespace scalink
