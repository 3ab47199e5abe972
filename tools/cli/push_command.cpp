// scalink push ADDRESS TYPE FILE: download an import file to the scale (PLUs: scalink push
// 127.0.0.11 plu plu.txt).
#include "cli_command.h"
#include "transfer_task.h"

namespace scalink::cli {
namespace {

void AddPush(CLI::App& tool)
{
    AddTransferCommand(tool, "push", "Send the records of FILE (tab-separated) to the scale", ptDown, "import file; FILE?936 names its code page");
}

}  // namespace

SCALINK_CLI_COMMAND(30, AddPush);

}  // namespace scalink::cli
