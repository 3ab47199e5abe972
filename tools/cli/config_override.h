// The tool's --config FILE, --timeout MS and --tries N. The library reads its configuration once, when
// it is loaded, which happens before main; so the tool runs itself again with SCALINK_CONFIG naming a
// file that holds the wanted values.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace scalink::cli {

struct ConfigOverride {
    std::optional<std::string> File;  // the configuration file to read instead of libscalink.ini
    std::optional<int> TimeOutMs;     // GetDeviceTimeOut: how long the identity request waits
    std::optional<int> Tries;         // GetDeviceTryCount: identity requests before a scale is absent
};

// Adds --config, --timeout and --tries to the tool; once the command line is parsed (before any
// subcommand runs) the values are applied by running the tool again, which does not return. Bad
// values end the tool with the usage status.
void AddConfigOptions(CLI::App& tool, int argc, char** argv);

// In the run started by AddConfigOptions: removes the temporary configuration file, which the library
// has read by now.
void CleanUpConfigOverride();

}  // namespace scalink::cli
