// scalink: find scales and move data to and from them from the command line.
#include "cli_command.h"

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
    CLI::App tool{"scalink: talk to label-printing scales over the network.\n"
                  "Time-outs and UDP/TCP come from ./TcpConfig.ini or libscalink.ini beside the library."};
    tool.require_subcommand(1);
    scalink::cli::AddRegisteredCommands(tool);
    try {
        tool.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = tool.exit(e);
        return code == 0 ? 0 : scalink::cli::kExitUsage;
    }
    return scalink::cli::ExitStatus();
}
