// The tool itself, called by the platform's entry point with the arguments in UTF-8.
#pragma once

namespace scalink::cli {

// Parses the command line, runs the chosen subcommand and returns the exit status.
int RunTool(int argc, char** argv);

}  // namespace scalink::cli
