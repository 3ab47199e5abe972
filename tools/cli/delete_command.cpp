// scalink delete ADDRESS TYPE: delete the scale's records of a data type (all PLUs for plu).
#include "cli_command.h"
#include "transfer_task.h"

namespace scalink::cli {
namespace {

void AddDelete(CLI::App& tool)
{
    AddTransferCommand(tool, "delete", "Delete the scale's records of a data type", ptDel, nullptr);
}

}  // namespace

SCALINK_CLI_COMMAND(32, AddDelete);

}  // namespace scalink::cli
