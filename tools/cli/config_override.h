// The tool's --config FILE, --timeout MS and --tries N. The library reads its configuration when it
// first needs it, from the file SCALINK_CONFIG names when that is set; so, before its first call into
// the library, the tool names the --config file there, or a temporary file that puts --timeout and
// --tries in front of the file the library would read otherwise.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>

namespace scalink::cli {

// Adds --config, --timeout and --tries to the tool; once the command line is parsed (before any
// subcommand runs) the values are put in place. Bad values end the tool with the usage status.
void AddConfigOptions(CLI::App& tool);

// How long the library waits for a scale's identity answer: GetDeviceTryCount requests of
// GetDeviceTimeOut ms each, as the configuration in force gives them.
struct IdentityWait {
    int32_t TimeOutMs = 5000;
    int32_t Tries = 5;
};
IdentityWait IdentityWaitInForce();

}  // namespace scalink::cli
