// scalink: find scales and move data to and from them from the command line. Built on the public
// header and libscalink alone; each subcommand lives in a file of its own and registers itself.
#include "run_tool.h"

#include "cli_command.h"
#include "config_override.h"

#include <scalink/scalink.h>

int scalink::cli::RunTool(int argc, char** argv)
{
    CLI::App tool{"scalink: talk to label-printing scales over the network.\n"
                  "Time-outs and UDP/TCP come from ./TcpConfig.ini, else the file named by SCALINK_CONFIG, else\n"
                  "the library's own .ini beside it (libscalink.ini; scalink.ini beside scalink.dll);\n"
                  "--config, --timeout and --tries override them.",
                  "scalink"};
    // Arguments mean the same on every system: "/name" is a file, never an option as Windows tools
    // often take it (CLI11's default on Windows).
    tool.allow_windows_style_options(false);
    tool.require_subcommand(1);
    tool.fallthrough();  // the configuration options may also follow the subcommand
    scalink::cli::AddConfigOptions(tool);
    const int status = scalink::cli::ParseAndRun(tool, argc, argv);
    // Stop and join every task thread before exit() starts tearing the process down, so that no
    // thread is still ending (with its thread-local state, OpenSSL's among it) while exit handlers run.
    SDK_Finalize();
    return status;
}
