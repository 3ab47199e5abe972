// scalink pull ADDRESS TYPE FILE: upload the scale's records into a tab-separated export file.
#include "cli_command.h"
#include "transfer_task.h"

namespace scalink::cli {
namespace {

void AddPull(CLI::App& tool)
{
    AddTransferCommand(tool, "pull", "Read the scale's records into FILE (UTF-8, tab-separated)", ptUp, "export file (created with its folders, replaced)");
}

}  // namespace

SCALINK_CLI_COMMAND(31, AddPull);

}  // namespace scalink::cli
