// scalink sync ADDRESS... TYPE FILE: send each scale only the rows of FILE that changed since the
// state last confirmed them there (scalink sync 127.0.0.11 plu plu.txt), check a scale against FILE
// (--verify) and send it exactly the differences (--repair).
#include "cli_command.h"
#include "data_type_names.h"
#include "device_output.h"
#include "fleet_run.h"
#include "json_text.h"
#include "sync_report.h"
#include "sync_scale.h"
#include "transfer_task.h"

#include <scalink/scalink.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace scalink::cli {
namespace {

// Fleet reuses the transfer options for targets, data type, file and the fleet flags. An empty
// StatePath means DefaultStatePath().
struct SyncOptions {
    TransferOptions Fleet;  // targets, data type, file, --jobs, --json, --retry, --quiet
    std::string StatePath;
    SyncMode Mode;
};

// There is one of these per target. Outcome holds the latest attempt, and Attempts counts tries
// across all rounds for the JSON report.
struct ScaleJob {
    uint32_t Addr = 0;
    std::string Address;
    SyncOutcome Outcome;
    int Attempts = 0;
};

// Only Failed and Absent scales are tried again. Refused, Differs and Ok are final.
bool Retried(const SyncOutcome& outcome)
{
    return outcome.Status == SyncStatus::Failed || outcome.Status == SyncStatus::Absent;
}

// Picks one status for the whole run in the order failed, refused, differs, absent, ok. For
// example, one absent scale and one that differs give kExitDiffers.
int ExitFor(const std::vector<ScaleJob>& jobs)
{
    size_t failed = 0, refused = 0, differs = 0, absent = 0;
    for (const ScaleJob& job : jobs) {
        failed += job.Outcome.Status == SyncStatus::Failed;
        refused += job.Outcome.Status == SyncStatus::Refused;
        differs += job.Outcome.Status == SyncStatus::Differs;
        absent += job.Outcome.Status == SyncStatus::Absent;
    }
    if (failed) return kExitFailed;
    if (refused) return kExitUsage;
    if (differs) return kExitDiffers;
    return absent ? kExitNothingAnswered : kExitOk;
}

int RunSync(const SyncOptions& options)
{
    const TransferOptions& fleet = options.Fleet;
    std::vector<TTarget> targets;
    int32_t dataType = 0;
    // Fills targets and dataType, or has already reported the problem.
    if (!ParseFleetArguments(fleet, targets, dataType)) return kExitUsage;
    // A sync asks each scale on port 7001.
    for (const TTarget& target : targets) {
        if (target.Port) {
            std::cerr << "scalink: sync takes scale addresses without a port: " << TargetText(target) << "\n";
            return kExitUsage;
        }
    }
    // The kind supplies the key column and the first key used to read FILE.
    const std::optional<SyncKind> kind = SyncKindOf(dataType);
    if (!kind) {
        std::cerr << "scalink: " << DataTypeText(dataType) << " is not synced: its rows have no key the scale keeps, or "
                     "the scale cannot send them back; sync takes";
        for (const SyncKind& known : kSyncKinds) std::cerr << " " << DataTypeText(known.DataType);
        std::cerr << "\n";
        return kExitUsage;
    }
    std::string error;
    // FILE and the state are checked whole before any scale is asked anything.
    const auto table = ReadSyncTable(fleet.FileName, kind->KeyColumn, kind->FirstKey, error);
    if (!table) {
        std::cerr << "scalink: " << error << "; nothing was sent\n";
        return kExitUsage;
    }
    const std::string statePath = options.StatePath.empty() ? DefaultStatePath() : options.StatePath;
    const std::unique_ptr<SyncState> state = SyncState::Open(statePath, error);
    if (!state) {
        std::cerr << "scalink: " << error << "; nothing was sent\n";
        return kExitUsage;
    }

    // jobs is never resized after this, so the pointers in pending stay valid through every round.
    std::vector<ScaleJob> jobs(targets.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].Addr = targets[i].Addr;
        jobs[i].Address = AddressText(jobs[i].Addr);
    }
    // One SyncJob is shared by every worker of every round.
    const SyncJob job{*table, *state, *kind, options.Mode};
    const auto start = std::chrono::steady_clock::now();
    std::mutex printLock;
    std::vector<ScaleJob*> pending;
    for (ScaleJob& scale : jobs) pending.push_back(&scale);
    // Round 0 covers every scale, and each further round only those Retried picks. With --retry 2
    // a scale gets at most 3 attempts.
    for (int round = 0; round <= fleet.Retry && !pending.empty(); ++round) {
        std::atomic<size_t> next{0};
        // The number of workers is capped at --jobs when it is above 0. Otherwise there is one
        // thread per pending scale.
        const size_t workers = fleet.Jobs > 0 ? std::min<size_t>(fleet.Jobs, pending.size()) : pending.size();
        std::vector<std::thread> threads;
        for (size_t w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                // The atomic counter gives each index to exactly one worker, so each scale's
                // Outcome is written by a single thread per round.
                for (size_t i = next++; i < pending.size(); i = next++) {
                    ScaleJob& scale = *pending[i];
                    scale.Outcome = SyncScale(job, scale.Addr, scale.Address);
                    ++scale.Attempts;
                    // Output from several scales is serialised so their lines do not interleave.
                    // The outcome itself is stored before the lock is taken.
                    std::lock_guard guard(printLock);
                    for (const std::string& warning : scale.Outcome.Warnings)
                        std::cerr << "scalink: warning: " << scale.Address << ": " << warning << "\n";
                    if (!scale.Outcome.Message.empty())
                        std::cerr << "scalink: " << scale.Address << ": " << scale.Outcome.Message << "\n";
                    if (!fleet.Json && !fleet.Quiet) PrintSyncOutcome(std::cout, scale.Address, *kind, scale.Outcome);
                }
            });
        }
        // All workers are joined before outcomes are read to choose the retries.
        for (std::thread& thread : threads) thread.join();
        std::vector<ScaleJob*> again;
        for (ScaleJob* scale : pending)
            if (Retried(scale->Outcome)) again.push_back(scale);
        // pending now holds only the scales to try again. When it is empty, the loop ends early.
        pending.swap(again);
    }

    size_t ok = 0;
    for (const ScaleJob& scale : jobs) ok += scale.Outcome.Status == SyncStatus::Ok;
    // The JSON is built whole and written at once. It covers every scale, with its last outcome
    // and attempt count.
    if (fleet.Json) {
        std::ostringstream json;
        json << "{\"action\":\"sync\",\"state\":" << JsonString(statePath, true) << ",\"scales\":[";
        for (size_t i = 0; i < jobs.size(); ++i) {
            json << (i ? "," : "") << "\n ";
            PrintSyncJson(json, jobs[i].Address, jobs[i].Outcome, jobs[i].Attempts);
        }
        json << "\n],\"ok\":" << ok << ",\"other\":" << jobs.size() - ok << "}\n";
        std::cout << json.str();
    }
    // The summary goes to stderr, and only when there is more than one scale.
    if (jobs.size() > 1 && !fleet.Quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "sync: %zu of %zu scales in step (%.1f s)\n", ok, jobs.size(), seconds);
    }
    return ExitFor(jobs);
}

// The --verify, --repair and --full flags go into Mode. Their meaning is applied by SyncScale, not
// here.
void AddSync(CLI::App& tool)
{
    auto options = std::make_shared<SyncOptions>();
    CLI::App* command = tool.add_subcommand(
        "sync", "Send each scale only the rows of FILE that changed since its last sync; check it with --verify");
    command->add_option("address", options->Fleet.Address,
                        "scale address, or several: ADDR,ADDR, ranges 127.0.7.1-250, networks 192.168.1.0/24, "
                        "@FILE (one a line)")
        ->required();
    command->add_option("type", options->Fleet.DataTypeText, "data type: plu, note1-note4, hotkey, department, custombarcode, supplier, "
                        "nutrition or pluextra")->required();
    command->add_option("file", options->Fleet.FileName, "import file (UTF-8, tab-separated, with the type's key column); FILE?936 names its code page")
        ->required();
    command->add_option("--state", options->StatePath, "the sync state (default: " + DefaultStatePath() + ")")
        ->type_name("FILE");
    command->add_flag("--verify", options->Mode.Verify,
                      "pull the scale's rows and report those that differ from FILE (a scale without state also "
                      "gets the differences)");
    command->add_flag("--repair", options->Mode.Repair, "as --verify, then send exactly the rows that differ");
    command->add_flag("--full", options->Mode.Full, "delete the scale's rows, send every row and start its state afresh");
    command->add_flag("--quiet,-q", options->Fleet.Quiet, "no line per scale");
    AddFleetOptions(*command, options->Fleet);
    command->callback([options] { ExitStatus() = RunSync(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(33, AddSync);

}  // namespace scalink::cli
