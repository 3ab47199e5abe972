// scalink info ADDRESS: the identity of one scale.
#include "cli_command.h"
#include "device_output.h"
#include "identity_wait_notice.h"

#include <scalink/scalink.h>

#include <iostream>
#include <memory>

namespace scalink::cli {

namespace {

struct InfoOptions {
    std::string address;
    bool json = false;
};

// The address is checked first, so a bad one fails with a usage code before any request is sent.
int RunInfo(const InfoOptions& options)
{
    const auto addr = ParseAddress(options.address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.address << "\n";
        return kExitUsage;
    }
    TSDKDeviceInfo info{};
    SDK_BOOL answered;
    {
        // The notice lives only for this scope, so its line is erased before any result or error
        // is printed.
        const IdentityWaitNotice notice(options.address, !options.json);
        answered = SDK_GetDevicesInfo(*addr, &info);
    }
    if (!answered) {
        // With --json, standard output still gets a JSON value (null) while the explanation goes
        // to standard error.
        if (options.json) std::cout << "null\n";
        std::cerr << "scalink: no scale answered at " << options.address << ". Check the address and that the scale is on.\n";
        return kExitNothingAnswered;
    }
    if (options.json) {
        PrintDeviceJson(std::cout, info, 0);
        std::cout << '\n';
    } else {
        PrintDeviceDetails(std::cout, info);
    }
    return kExitOk;
}

void AddInfo(CLI::App& tool)
{
    // Shared so the options outlive AddInfo for the callback that runs after parsing.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = tool.add_subcommand("info", "Show the identity of the scale at ADDRESS");
    command->add_option("address", options->address, "IPv4 address of the scale")->required();
    command->add_flag("--json", options->json, "print JSON");
    command->callback([options] { ExitStatus() = RunInfo(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(20, AddInfo);

}  // namespace scalink::cli
