#include "cli_command.h"

#include <algorithm>
#include <exception>
#include <iostream>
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

int ParseAndRun(CLI::App& tool, int argc, char** argv)
{
    tool.set_version_flag("--version", std::string(tool.get_name()) + " " + SCALINK_VERSION_STRING,
                          "print the version and exit");
    AddRegisteredCommands(tool);
    try {
        tool.parse(argc, argv);
        return ExitStatus();
    } catch (const CLI::ParseError& e) {
        const int code = tool.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    } catch (const std::exception& e) {
        // A name that is no text (bytes that are not UTF-8 where the system needs UTF-16, say) or a
        // failed allocation: reported as a failure rather than ending the program abruptly.
        std::cerr << "scalink: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace scalink::cli
