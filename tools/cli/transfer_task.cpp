/*
 * Runs one push, pull or delete task on a single scale and turns its reports into a message and an
 * exit code; it also registers the command that chooses between this and the fleet runner.
 * RunTransfer checks the address, the data type and the import file, starts the task with
 * OnProgress and a TaskState as user data, and waits for it. It then reads the collected reports:
 * earlier codes become warnings and the last one decides success. Progress reports only move the
 * bar, while every other report is queued under the mutex.
 */
#include "transfer_task.h"

#include "cli_command.h"
#include "data_type_names.h"
#include "device_output.h"
#include "fleet_run.h"
#include "fleet_targets.h"
#include "file_progress.h"
#include "identity_wait_notice.h"
#include "label_transfer.h"
#include "library_file_calls.h"
#include "progress_bar.h"
#include "console.h"
#include "utf8_path.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace scalink::cli {
namespace {

// One non-progress report of the task, as the callback received it.
struct Report {
    uint32_t Code;
    uint32_t Index;
    uint32_t Total;
};

// Shared with the task's thread through the callback's user data.
struct TaskState {
    std::unique_ptr<ProgressBar> Bar;
    std::optional<FileProgressMeter> Meter;  // data types that move a file: the bar counts bytes
    std::mutex Lock;
    std::vector<Report> Outcomes;  // every code other than progress, in order
};

// Runs for each report of the task. Progress codes drive the bar, in bytes through the meter when
// one is set and in the raw index and total otherwise; with no bar (--quiet) they do nothing.
// Every other code is appended under the lock, so RunTransfer sees them in the order they arrived.
void SDK_CALL OnProgress(uint32_t code, uint32_t index, uint32_t total, void* userData)
{
    auto* state = static_cast<TaskState*>(userData);
    if (code == SDK_PROGRESS) {
        if (!state->Bar) return;
        if (state->Meter) {
            const FileBytes bytes = (*state->Meter)(index, total);
            state->Bar->Update(bytes.Done, bytes.Total);
        } else {
            state->Bar->Update(index, total);
        }
        return;
    }
    std::lock_guard guard(state->Lock);
    state->Outcomes.push_back(Report{code, index, total});
}

// Size of the part before any "?code page", so "a.txt?cp" measures a.txt; nullopt when the size
// cannot be read.
std::optional<uint64_t> FileSize(const std::string& fileName)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(PathOf(fileName.substr(0, fileName.find('?'))), error);
    if (error) return std::nullopt;
    return size;
}

}  // namespace

std::string CodeMessage(uint32_t code) { return "error " + std::to_string(code) + ": " + SDK_CodeText(code); }

std::string FailureText(int32_t dataType, uint32_t index, uint32_t total, uint32_t code)
{
    // Nothing was counted, so no position is shown: code 280 gives "failed: error 280: ...".
    if (total == 0) return "failed: " + CodeMessage(code);
    // Whole-file data types count packets; the others count records.
    return std::string("failed at ") + (MovesWholeFile(dataType) ? "packet " : "record ") + std::to_string(index) +
           " of " + std::to_string(total) + ": " + CodeMessage(code);
}

const char* VerbOf(TSDKProcType procType)
{
    switch (procType) {
    case ptDown: return "push";
    case ptUp: return "pull";
    case ptDel: return "delete";
    default: return "task";
    }
}

// The library reads a missing import file as an empty one and reports success after sending nothing;
// on the command line that is nearly always a mistyped name, so it is refused before the task starts.
// Pipes are refused too: the library loads files by their size, so a pipe would read as empty.
// Data types 13 and 30 take no import file.
bool ImportFileMissing(TSDKProcType procType, const std::string& fileName, int32_t dataType)
{
    // Only a push reads an import file, and the two listed data types read none.
    if (procType != ptDown || dataType == 13 || dataType == 30) return false;
    const std::string path = fileName.substr(0, fileName.find('?'));
    std::error_code error;
    // A path that cannot be checked also counts as missing, because is_regular_file answers false
    // on error.
    return !std::filesystem::is_regular_file(PathOf(path), error);
}

void AddFleetOptions(CLI::App& command, TransferOptions& options)
{
    // Zero keeps the default of running all scales at once.
    command.add_option("--jobs,-j", options.Jobs, "several scales: at most N tasks at once (default: all)")
        ->type_name("N")
        ->check(CLI::Range(0, 100000));
    command.add_flag("--json", options.Json, "a JSON result per scale on standard output");
    command.add_option("--retry", options.Retry, "several scales: run the failed ones again, up to N times")
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
}

void AddTransferCommand(CLI::App& tool, const std::string& name, const std::string& description,
                        TSDKProcType procType, const char* fileHelp)
{
    // Shared so that the options outlive this function: CLI11 fills them while parsing, and the
    // callback reads them later.
    auto options = std::make_shared<TransferOptions>();
    options->ProcType = procType;
    CLI::App* command = tool.add_subcommand(name, description);
    command->add_option("address", options->Address,
                        "scale address, or several: ADDR,ADDR, ADDR:PORT, ranges 127.0.7.1-250, networks "
                        "192.168.1.0/24, @FILE (one a line)")
        ->required();
    command->add_option("type", options->DataTypeText, "data type: plu, department, ... or its number")->required();
    if (fileHelp) {
        command->add_option("file", options->FileName, fileHelp)->required();
        // Only the label form uses a fifth argument; every other call rejects it in the callback.
        command->add_option("more", options->Extra, "pull ADDRESS label NUMBER FILE: the file to write");
    }
    command->add_option("--port", options->Port, "UDP port of the scale (7001)");
    command->add_flag("--quiet,-q", options->Quiet, "no progress bar");
    AddFleetOptions(*command, *options);
    command->callback([options] {
        // A whole-label type takes its own path and may use Extra, so this test has to come before
        // Extra is refused.
        if (IsWholeLabel(options->DataTypeText)) {
            ExitStatus() = RunWholeLabel(*options);
            return;
        }
        if (!options->Extra.empty()) {
            std::cerr << "scalink: unexpected argument: " << options->Extra.front() << "\n";
            ExitStatus() = kExitUsage;
            return;
        }
        // Any fleet option sends even one address to the fleet runner: a single address with no
        // fleet option runs RunTransfer, while the same address with --json or --jobs 2 runs
        // RunFleet.
        const bool fleet = !IsSingleAddress(options->Address) || options->Json || options->Jobs > 0 ||
                           options->Retry > 0;
        ExitStatus() = fleet ? RunFleet(*options) : RunTransfer(*options);
    });
}

int RunTransfer(const TransferOptions& options)
{
    const char* verb = VerbOf(options.ProcType);
    // Each input is checked before anything is sent, and each rejection is a usage error.
    const auto addr = ParseAddress(options.Address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.Address << "\n";
        return kExitUsage;
    }
    const auto dataType = ParseDataType(options.DataTypeText);
    if (!dataType) {
        std::cerr << "scalink: unknown data type: " << options.DataTypeText << "\n";
        return kExitUsage;
    }
    if (ImportFileMissing(options.ProcType, options.FileName, *dataType)) {
        std::cerr << "scalink: no such import file (or not a regular file): " << options.FileName << "\n";
        return kExitUsage;
    }

    TaskState state;
    // Only a push has a local file whose size is known beforehand; that size feeds the byte meter
    // and the final message.
    const std::optional<uint64_t> pushedSize = options.ProcType == ptDown ? FileSize(options.FileName) : std::nullopt;
    state.Meter = FileProgressMeter::For(*dataType, options.ProcType, pushedSize);
    const bool wholeFile = MovesWholeFile(*dataType);
    if (!options.Quiet) {
        // Bytes when a meter exists, otherwise packets for whole-file types, otherwise records.
        const ProgressUnit unit = state.Meter ? ProgressUnit::Bytes
                                  : wholeFile ? ProgressUnit::Packets
                                              : ProgressUnit::Records;
        state.Bar = std::make_unique<ProgressBar>(stderr, IsTerminal(stderr), verb, unit);
    }
    SDK_TASK task;
    {
        // The notice lives only while the task is being started, and it is turned off under
        // --quiet or --json.
        const IdentityWaitNotice notice(options.Address, !options.Quiet && !options.Json);
        task = StartFileTask(*addr, options.ProcType, *dataType, options.FileName, &OnProgress, &state, options.Port);
    }
    // No task handle means the start failed, and this is reported as no device answering.
    if (task == SDK_NO_TASK) {
        std::cerr << "scalink: no scale answered at " << options.Address << " (" << CodeMessage(SDK_ERR_NO_DEVICE)
                  << ")\n";
        return kExitNothingAnswered;
    }
    // Blocks until the task ends; the outcomes are read only after this.
    SDK_WaitForTask(task);

    // This is the same mutex the callback takes, and it is held until return.
    std::lock_guard guard(state.Lock);
    if (state.Bar) state.Bar->Finish();
    // Codes before the last did not end the task (a failed clock request before a download).
    for (size_t i = 0; i + 1 < state.Outcomes.size(); ++i) {
        std::cerr << "scalink: warning: " << CodeMessage(state.Outcomes[i].Code) << "\n";
    }
    // A task that ends without any report counts as failed.
    if (state.Outcomes.empty()) {
        std::cerr << "scalink: " << verb << " ended without a result (the data type has no such action)\n";
        return kExitFailed;
    }
    const Report& last = state.Outcomes.back();
    // Only the last code decides: reports of a clock error and then OK give one warning and a
    // success.
    if (last.Code != SDK_OK) {
        std::cerr << "scalink: " << verb << " " << FailureText(*dataType, last.Index, last.Total, last.Code) << "\n";
        return kExitFailed;
    }
    // A byte-metered push reports bytes instead of records.
    if (state.Meter && options.ProcType == ptDown) {
        // A font push names an INI file; its report totals the bytes of the font files.
        const uint64_t bytes = *dataType == SDK_DT_FONT ? last.Total : pushedSize.value_or(0);
        std::cout << "pushed " << bytes << " bytes to " << options.Address << "\n";
        return kExitOk;
    }
    if ((state.Meter || wholeFile) && options.ProcType == ptUp) {
        // A pulled file reports its size on disk afterwards, or 0 when that size cannot be read.
        std::cout << "pulled " << FileSize(options.FileName).value_or(0) << " bytes from " << options.Address
                  << " into " << options.FileName << "\n";
        return kExitOk;
    }
    switch (options.ProcType) {
    case ptDown:
        // Settings and text files end with index 0: they are one packet or file, not records.
        if (wholeFile)
            std::cout << "pushed " << options.FileName << " (" << pushedSize.value_or(0) << " bytes) to "
                      << options.Address << "\n";
        else if (last.Index == 0)
            std::cout << "pushed " << options.FileName << " to " << options.Address << "\n";
        else
            std::cout << "pushed " << last.Index << " records to " << options.Address << "\n";
        break;
    case ptUp:
        // The last report's index is shown as the record count.
        std::cout << "pulled " << last.Index << " records from " << options.Address << " into " << options.FileName
                  << "\n";
        break;
    // Every procedure type besides push and pull lands here.
    default: std::cout << "deleted on " << options.Address << "\n"; break;
    }
    return kExitOk;
}

}  // namespace scalink::cli
