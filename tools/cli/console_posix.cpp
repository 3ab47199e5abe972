/*
 * Asks the POSIX terminal driver: isatty for escape-sequence support, the TIOCGWINSZ window size
 * for rows, 24 as fallback.
 */
#include "console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace scalink::cli {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

int TerminalRows(std::FILE* stream)
{
    winsize size{};
    return ::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : 24;
}

}  // namespace scalink::cli
