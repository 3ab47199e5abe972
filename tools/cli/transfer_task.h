// One transfer (push, pull or delete) through the public API, from the task's start to its end,
// with a progress bar; its outcome as a message and an exit code.
#pragma once

#include <CLI/CLI.hpp>
#include <scalink/scalink.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

struct TransferOptions {
    std::string Address;           // one address, or the targets of a fleet (fleet_targets.h)
    std::optional<uint16_t> Port;  // the scale's port; 7001 when not given
    TSDKProcType ProcType = ptDown;
    std::string DataTypeText;      // a name ("plu") or a number
    std::string FileName;          // in the locale's character set; "?code page" may follow
    bool Quiet = false;            // no progress bar
    // Fleet options: tasks at once (0: all), a JSON result per scale, re-runs of failed scales.
    int Jobs = 0;
    bool Json = false;
    int Retry = 0;
    std::vector<std::string> Extra;  // positional arguments after FILE (pull ADDRESS label NUMBER FILE)
    // scalink pricelog: each scale's price-change log read and then cleared there (SDK_UpChangePriceLog)
    // instead of a task of ProcType.
    bool ClearPriceLog = false;
};

// kExitOk when the task reported success; kExitNothingAnswered when no scale answered;
// kExitUsage for an address or data type that is none; kExitFailed when the task ended with an
// error code (shown with its number and text).
int RunTransfer(const TransferOptions& options);

// "error 280: no answer from the scale (timed out)"
std::string CodeMessage(uint32_t code);
// How a task ended that failed with Code at Index of Total: "failed at record 2 of 2: error 259: ..."
// for tables, "failed at packet 3 of 7: ..." for files, "failed: ..." when nothing was counted.
std::string FailureText(int32_t dataType, uint32_t index, uint32_t total, uint32_t code);
// "push", "pull", "delete".
const char* VerbOf(TSDKProcType procType);
// A push whose import file (the part before "?") is missing or not a regular file.
bool ImportFileMissing(TSDKProcType procType, const std::string& fileName, int32_t dataType);

// --jobs, --json and --retry, for commands that take several scales.
void AddFleetOptions(CLI::App& command, TransferOptions& options);

// Adds the subcommand NAME: ADDRESS TYPE, FILE when fileHelp is given, --port and --quiet; it runs
// a task of procType.
void AddTransferCommand(CLI::App& tool, const std::string& name, const std::string& description,
                        TSDKProcType procType, const char* fileHelp);

}  // namespace scalink::cli
