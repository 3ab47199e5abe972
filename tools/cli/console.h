// What the tool needs to know about the terminal its output goes to.
#pragma once

#include <cstdio>

namespace scalink::cli {

// True when `stream` is a terminal that takes the escape sequences of the live displays (the
// progress bar, the table of scales): moving the cursor and erasing to the line's end. Otherwise the
// displays write plain lines.
bool IsTerminal(std::FILE* stream);

// Rows of the terminal `stream` writes to; 24 when it cannot be told.
int TerminalRows(std::FILE* stream);

}  // namespace scalink::cli
