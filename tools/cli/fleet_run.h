// push, pull or delete on several scales at once: every task runs at the same time (up to --jobs),
// a live table on a terminal, a summary, --json, and --retry for the scales that failed.
#pragma once

#include "fleet_targets.h"
#include "transfer_task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scalink::cli {

// kExitOk only when every scale succeeded; kExitNothingAnswered when every failure was a scale that
// did not answer; kExitFailed when a task failed; kExitUsage for bad targets, data type or file.
int RunFleet(const TransferOptions& options);

// The targets and data type of a fleet command; false (with the message on stderr) for a bad one.
bool ParseFleetArguments(const TransferOptions& options, std::vector<TTarget>& targets, int32_t& dataType);

// The file of one scale: "{addr}" in name replaced by its address (ADDRESS_PORT for a target with a
// port: no ':' in file names); otherwise, when several scales pull, that goes before the extension
// (out/plu.txt -> out/plu_127.0.7.1.txt).

std::string FileForScale(const std::string& name, const std::string& address, bool several, TSDKProcType procType);

}  // namespace scalink::cli
