// scalink pricelog ADDRESS FILE: the scale's price-change log into FILE, then cleared on the scale
// when the whole log was read (SDK_UpChangePriceLog).
#include "cli_command.h"
#include "device_output.h"
#include "fleet_run.h"
#include "fleet_targets.h"
#include "library_file_calls.h"
#include "transfer_task.h"

#include <scalink/scalink.h>

#include <iostream>
#include <memory>
#include <string>

namespace scalink::cli {
namespace {

// Several targets, --json, --jobs or --retry go to RunFleet, using the options AddPriceLog set up.
// Only a plain single address runs directly here.
int RunPriceLog(const TransferOptions& options)
{
    if (!IsSingleAddress(options.Address) || options.Json || options.Jobs > 0 || options.Retry > 0) return RunFleet(options);
    const auto addr = ParseAddress(options.Address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.Address << "\n";
        return kExitUsage;
    }
    // The clearing is left to the library call. Any code other than SDK_OK is reported with the
    // log still on the scale.
    const int32_t code = UpChangePriceLog(*addr, options.FileName);
    if (code == -1) {
        std::cerr << "scalink: no scale answered at " << options.Address << " ("
                  << CodeMessage(SDK_ERR_NO_DEVICE) << ")\n";
        return kExitNothingAnswered;
    }
    // Failures other than no answer get kExitFailed, which keeps them apart from
    // kExitNothingAnswered.
    if (code != SDK_OK) {
        std::cerr << "scalink: pricelog failed: " << CodeMessage(static_cast<uint32_t>(code))
                  << "; the log was left on the scale\n";
        return kExitFailed;
    }
    std::cout << "price-change log of " << options.Address << " written to " << options.FileName
              << " and cleared on the scale\n";
    return kExitOk;
}

void AddPriceLog(CLI::App& tool)
{
    // The fixed direction, data type and ClearPriceLog are set here, so the fleet path and the
    // direct path request the same thing.
    auto options = std::make_shared<TransferOptions>();
    options->ProcType = ptUp;
    options->DataTypeText = "24";
    options->ClearPriceLog = true;
    CLI::App* command = tool.add_subcommand(
        "pricelog",
        "Read the scale's price-change log into FILE, then clear it there (only when all of it was read)");
    // Several addresses are only accepted because RunPriceLog hands them to RunFleet.
    command->add_option("address", options->Address,
                        "scale address, or several: ADDR,ADDR, ranges 127.0.7.1-250, networks 192.168.1.0/24, "
                        "@FILE (one a line)")
        ->required();
    command->add_option("file", options->FileName,
                        "export file (created with its folders, replaced); several scales: one file each, the "
                        "address before the extension or in place of {addr}")
        ->required();
    command->add_flag("--quiet,-q", options->Quiet, "several scales: no table or lines as scales end");
    AddFleetOptions(*command, *options);
    command->callback([options] { ExitStatus() = RunPriceLog(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(33, AddPriceLog);

}  // namespace scalink::cli
