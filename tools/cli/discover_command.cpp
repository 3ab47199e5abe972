// scalink discover ADDRESS: every scale that answers a search sent to ADDRESS (a section's broadcast
// address such as 192.168.1.255, or one scale).
#include "cli_command.h"
#include "device_output.h"

#include <scalink/scalink.h>

#include <iostream>
#include <memory>

namespace scalink::cli {

namespace {

// Command-line values for discover; max sizes the buffer the library fills.
struct DiscoverOptions {
    std::string address;
    bool json = false;
    int max = 256;
};

// Returns the process status: usage for a bad address, nothing-answered when no scale replies, ok
// otherwise.
int RunDiscover(const DiscoverOptions& options)
{
    const auto addr = ParseAddress(options.address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.address << "\n";
        return kExitUsage;
    }
    // The library writes at most max records into the buffer; a negative result is treated as
    // zero, and the vector is cut to the count found.
    std::vector<TSDKDeviceInfo> devices(static_cast<size_t>(options.max));
    const int32_t found = SDK_GetNetworkSectionDevicesInfo(*addr, devices.data(), options.max);
    devices.resize(static_cast<size_t>(std::max(found, 0)));

    // JSON output is printed even when empty ("[]"), so scripts always get valid JSON, while the
    // error message goes to stderr.
    if (options.json) PrintDevicesJson(std::cout, devices);
    if (devices.empty()) {
        std::cerr << "scalink: no scale answered at " << options.address
                  << " (UDP port 7001). Check the address and that the scales are on.\n";
        return kExitNothingAnswered;
    }
    if (!options.json) {
        PrintDeviceTable(std::cout, devices);
        std::cout << devices.size() << (devices.size() == 1 ? " scale" : " scales") << " answered.\n";
    }
    return kExitOk;
}

void AddDiscover(CLI::App& tool)
{
    // Shared so the option storage outlives this function and is still alive when CLI11 parses
    // into it and runs the callback.
    auto options = std::make_shared<DiscoverOptions>();
    CLI::App* command = tool.add_subcommand(
        "discover", "Find the scales that answer at ADDRESS: a section's broadcast address (x.y.z.255) or one scale");
    command->add_option("address", options->address, "IPv4 address to search")->required();
    command->add_flag("--json", options->json, "print JSON instead of a table");
    command->add_option("--max", options->max, "most scales to list")->check(CLI::Range(1, 4096))->capture_default_str();
    // The status is stored for the tool to return after parsing, not returned from the callback.
    command->callback([options] { ExitStatus() = RunDiscover(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(10, AddDiscover);

}  // namespace scalink::cli
