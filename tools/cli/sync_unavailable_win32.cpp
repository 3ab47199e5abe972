// scalink sync on Windows: the sync state is an SQLite file, and the Windows build carries no
// SQLite. The command is still listed so that a script that calls it learns why it cannot run.
#include "cli_command.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace scalink::cli {
namespace {

void AddSyncUnavailable(CLI::App& tool)
{
    CLI::App* command = tool.add_subcommand("sync", "Not available on Windows (its state needs SQLite)");
    auto arguments = std::make_shared<std::vector<std::string>>();
    command->add_option("arguments", *arguments, "as on Linux");
    command->callback([arguments] {
        std::cerr << "scalink: sync is not available in the Windows build (its state is kept with SQLite, which "
                     "this build does not carry); push, pull and delete are\n";
        ExitStatus() = kExitFailed;
    });
}

}  // namespace

SCALINK_CLI_COMMAND(33, AddSyncUnavailable);

}  // namespace scalink::cli
