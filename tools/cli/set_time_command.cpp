// scalink set-time ADDRESS: sets the scale's clock to this PC's local time (data type 13, which reads
// no file).
#include "cli_command.h"
#include "transfer_task.h"

#include <memory>

namespace scalink::cli {
namespace {

void AddSetTime(CLI::App& tool)
{
    auto options = std::make_shared<TransferOptions>();
    options->ProcType = ptDown;
    options->DataTypeText = "time";
    CLI::App* command = tool.add_subcommand("set-time", "Set the scale's clock to this PC's local time");
    command->add_option("address", options->Address, "IPv4 address of the scale")->required();
    command->add_option("--port", options->Port, "UDP port of the scale (7001)");
    command->add_flag("--quiet,-q", options->Quiet, "no progress bar");
    command->callback([options] { ExitStatus() = RunTransfer(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(33, AddSetTime);

}  // namespace scalink::cli
