// scalink: find scales and move data to and from them from the command line.
#include "cli_command.h"
#include "config_override.h"

#include <scalink/scalink.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace scalink::cli {

namespace {
std::vector<std::pair<int, CommandSetup>>& Registry()
{
    static std::vector<std::pair<int, CommandSetup>> commands;
    return commands;
}
}  // namespace

CommandRegistrar::CommandRegistrar(int order, CommandSetup setup) { Registry().emplace_back(order, setup); }

void AddRegisteredCommands(CLI::App& tool)
{
    auto commands = Registry();
    std::stable_sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& command : commands) command.second(tool);
}

int& ExitStatus()
{
    static int status = kExitOk;
    return status;
}

}  // namespace scalink::cli

int main(int argc, char** argv)
{
    scalink::cli::CleanUpConfigOverride();
    CLI::App tool{"scalink: talk to label-printing scales over the network.\n"
                  "Time-outs and UDP/TCP come from ./TcpConfig.ini, else the file named by SCALINK_CONFIG, else\n"
                  "libscalink.ini beside the library; --config, --timeout and --tries override them."};
    tool.require_subcommand(1);
    tool.fallthrough();  // the configuration options may also follow the subcommand
    scalink::cli::AddConfigOptions(tool, argc, argv);
    scalink::cli::AddRegisteredCommands(tool);
    int status;
    try {
        tool.parse(argc, argv);
        status = scalink::cli::ExitStatus();
    } catch (const CLI::ParseError& e) {
        const int code = tool.exit(e);
        status = code == 0 ? 0 : scalink::cli::kExitUsage;
    }
    // Stop and join every task thread before exit() starts tearing the process down, so that no
    // thread is still ending (with its thread-local state, OpenSSL's among it) while exit handlers run.
    SDK_Finalize();
    return status;
}
