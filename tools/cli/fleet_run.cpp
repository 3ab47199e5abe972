/*
 * Runs one push, pull, delete or price-log clear against many scales at once. Each target gets a
 * ScaleRun that holds its own file name. Worker threads take runs from a shared index, and each
 * calls RunOne, which starts a library task whose callback, OnFleetProgress, writes into that run.
 * Meanwhile the main thread redraws a LiveTable every 250 ms on a terminal; otherwise each worker
 * prints one line as each scale ends. Runs that are not Ok are retried for up to Retry more
 * rounds. At the end a JSON report and a summary are printed, and the exit status is chosen from
 * the counts.
 */
#include "fleet_run.h"

#include "cli_command.h"
#include "data_type_names.h"
#include "fleet_targets.h"
#include "console.h"
#include "library_file_calls.h"
#include "utf8_path.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace scalink::cli {

namespace {

using Clock = std::chrono::steady_clock;

// The enumerator values index counts[] in LiveTable::Draw, so their order must not change.
enum class ScaleState { Waiting, Asking, Running, Ok, Failed, Absent };

// These words appear in the table lines and as the JSON "status".
const char* StateText(ScaleState state)
{
    switch (state) {
    case ScaleState::Waiting: return "waiting";
    case ScaleState::Asking: return "asking";
    case ScaleState::Running: return "running";
    case ScaleState::Ok: return "ok";
    case ScaleState::Failed: return "failed";
    case ScaleState::Absent: return "no-answer";
    }
    return "?";
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// One scale of the fleet; the task's callback writes the counts, the table reads them.
struct ScaleRun {
    uint32_t Addr = 0;
    std::optional<uint16_t> Port;  // the target's own, else the command's
    std::string Address;  // as shown: ADDRESS or ADDRESS:PORT
    std::string File;
    // State, Done and Total are atomic because the drawing thread reads them without taking Lock.
    std::atomic<ScaleState> State{ScaleState::Waiting};
    std::atomic<uint32_t> Done{0};
    std::atomic<uint32_t> Total{0};
    // Written only by the worker running this scale, and read after the workers are joined.
    int Attempts = 0;

    std::mutex Lock;  // the fields below
    Clock::time_point Start{};
    Clock::time_point LastProgress{};
    bool Progressed = false;
    std::vector<uint32_t> Codes;  // every code other than progress, in order
    uint32_t LastIndex = 0;
    uint32_t LastTotal = 0;
    std::string Message;

    // Done divided by the seconds between the first and the latest progress report, e.g. 500
    // records over 2 s is 250 rec/s; before a second report the span is zero and the rate is 0.
    double Rate()
    {
        std::lock_guard guard(Lock);
        const double seconds = Progressed ? Seconds(Start, LastProgress) : 0.0;
        return seconds > 0 ? Done.load() / seconds : 0.0;
    }
};

// Progress reports only update Done and Total. Any other code is appended to Codes with its index
// and total, and the last such code decides the outcome in RunOne.
void SDK_CALL OnFleetProgress(uint32_t code, uint32_t index, uint32_t total, void* userData)
{
    auto* run = static_cast<ScaleRun*>(userData);
    std::lock_guard guard(run->Lock);
    if (code == SDK_PROGRESS) {
        const auto now = Clock::now();
        if (!run->Progressed) run->Start = now;  // the rate counts from the task's start report
        run->Progressed = true;
        run->LastProgress = now;
        run->Done = index;
        run->Total = total;
        return;
    }
    run->Codes.push_back(code);
    run->LastIndex = index;
    run->LastTotal = total;
}

// The price-change log read and then cleared: one call that reports no progress.
void RunPriceLog(ScaleRun& run)
{
    run.State = ScaleState::Running;
    const int32_t code = UpChangePriceLog(run.Addr, run.File);
    std::lock_guard guard(run.Lock);
    if (code == -1) {
        run.Message = CodeMessage(SDK_ERR_NO_DEVICE);
        run.State = ScaleState::Absent;
        return;
    }
    run.Codes.push_back(static_cast<uint32_t>(code));
    if (code != SDK_OK) {
        run.Message = CodeMessage(static_cast<uint32_t>(code)) + "; the log was left on the scale";
        run.State = ScaleState::Failed;
        return;
    }
    run.State = ScaleState::Ok;
}

// Clears what a previous round left, so a retried scale starts fresh; Attempts counts every try.
void RunOne(ScaleRun& run, const TransferOptions& options, int32_t dataType)
{
    {
        std::lock_guard guard(run.Lock);
        run.Codes.clear();
        run.Progressed = false;
        run.Message.clear();
    }
    run.Done = 0;
    run.Total = 0;
    ++run.Attempts;
    if (options.ClearPriceLog) {
        RunPriceLog(run);
        return;
    }
    // Asking covers the time StartFileTask spends reaching the scale, before a task exists.
    run.State = ScaleState::Asking;
    const SDK_TASK task = StartFileTask(run.Addr, options.ProcType, dataType, run.File, &OnFleetProgress, &run, run.Port);
    if (task == SDK_NO_TASK) {
        std::lock_guard guard(run.Lock);
        run.Message = CodeMessage(SDK_ERR_NO_DEVICE);
        run.State = ScaleState::Absent;
        return;
    }
    run.State = ScaleState::Running;
    // Blocks this worker until the task ends; the callback has stored every code by then.
    SDK_WaitForTask(task);
    std::lock_guard guard(run.Lock);
    if (run.Codes.empty()) {
        run.Message = "ended without a result (the data type has no such action)";
        run.State = ScaleState::Failed;
    } else if (run.Codes.back() != SDK_OK) {
        run.Message = FailureText(dataType, run.LastIndex, run.LastTotal, run.Codes.back());
        run.State = ScaleState::Failed;
    } else {
        // On success the final figures come from the closing report rather than the last progress
        // report.
        run.Done = run.LastIndex;
        run.Total = run.LastTotal;
        run.State = ScaleState::Ok;
    }
}

std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The live table on a terminal: one line per scale (as many as fit), redrawn in place.
class LiveTable {
public:
    // verb_ must stay valid while the table is in use; the callers pass a string literal or
    // VerbOf's result.
    LiveTable(std::FILE* out, const char* verb) : out_(out), verb_(verb) {}

    void Draw(std::vector<std::unique_ptr<ScaleRun>>& runs, double elapsed)
    {
        const int terminalRows = TerminalRows(out_);
        // A terminal of four rows or fewer, or one whose size is unknown, is treated as 24 rows;
        // rows − 3 lines are left for scales, e.g. 21 of 24.
        const int rows = terminalRows > 4 ? terminalRows : 24;
        const size_t room = static_cast<size_t>(rows - 3);
        // Running scales first, then the failed ones, then the rest, each in address order.
        std::vector<ScaleRun*> order;
        for (auto& run : runs) order.push_back(run.get());
        const auto rank = [](ScaleState state) {
            switch (state) {
            case ScaleState::Running: return 0;
            case ScaleState::Asking: return 1;
            case ScaleState::Failed:
            case ScaleState::Absent: return 2;
            case ScaleState::Waiting: return 3;
            default: return 4;
            }
        };
        // stable_sort keeps the runs' own order within each rank.
        std::stable_sort(order.begin(), order.end(),
                         [&](ScaleRun* a, ScaleRun* b) { return rank(a->State.load()) < rank(b->State.load()); });
        std::string text;
        // Moves the cursor up over the previous drawing so this one overwrites it.
        if (lines_ > 0) text += "\x1b[" + std::to_string(lines_) + "A";
        size_t shown = 0;
        size_t counts[6] = {};
        // Counts by enum value: [0] waiting, [1] asking, [2] running, [3] ok, [4] failed, [5]
        // absent; asking and running are shown together as running.
        for (ScaleRun* run : order) ++counts[static_cast<int>(run->State.load())];
        for (ScaleRun* run : order) {
            if (shown == room) break;
            // \r returns to the start of the line and \x1b[K erases whatever a longer earlier line
            // left behind.
            text += "\r" + Line(*run) + "\x1b[K\n";
            ++shown;
        }
        char summary[200];
        std::snprintf(summary, sizeof summary,
                      "\r%s: %zu scales, %zu running, %zu ok, %zu failed, %zu no answer, %zu waiting  %.1f s%s\x1b[K\n",
                      verb_, runs.size(), counts[1] + counts[2], counts[3], counts[4], counts[5], counts[0], elapsed,
                      shown < order.size() ? " (more scales than lines)" : "");
        text += summary;
        std::fputs(text.c_str(), out_);
        std::fflush(out_);
        // Includes the summary line, so the next Draw moves up over everything written here.
        lines_ = shown + 1;
    }

    static std::string Line(ScaleRun& run)
    {
        const ScaleState state = run.State.load();
        // Done and Total are read separately, so a line may mix two successive reports.
        const uint32_t done = run.Done, total = run.Total;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-15s %-9s %7u/%-7u %5.1f%% %8.0f rec/s", run.Address.c_str(),
                      StateText(state), done, total, total ? 100.0 * done / total : 0.0, run.Rate());
        std::string line = buf;
        if (state == ScaleState::Failed || state == ScaleState::Absent) {
            std::lock_guard guard(run.Lock);
            line += "  " + run.Message;
        }
        return line;
    }

private:
    std::FILE* out_;
    const char* verb_;
    size_t lines_ = 0;
};

// The states a run ends in; the drawing loop waits until every pending run reaches one.
bool Finished(ScaleState state) { return state == ScaleState::Ok || state == ScaleState::Failed || state == ScaleState::Absent; }

}  // namespace

std::string FileForScale(const std::string& name, const std::string& address, bool several, TSDKProcType procType)
{
    const size_t question = name.find('?');
    std::string path = name.substr(0, question);
    const std::string codePage = question == std::string::npos ? "" : name.substr(question);
    bool placed = false;
    // The search resumes after the inserted address, so text inside the address is never
    // rescanned.
    for (size_t at = path.find("{addr}"); at != std::string::npos; at = path.find("{addr}", at + address.size())) {
        path.replace(at, 6, address);
        placed = true;
    }
    if (!placed && several && procType == ptUp) {
        const std::filesystem::path p = PathOf(path);
        path = Utf8Of(p.parent_path() / PathOf(Utf8Of(p.stem()) + "_" + address + Utf8Of(p.extension())));
    }
    return path + codePage;
}

// Prints its own error; targets and dataType are written only when both parse.
bool ParseFleetArguments(const TransferOptions& options, std::vector<TTarget>& targets, int32_t& dataType)
{
    std::string error;
    auto parsed = ParseTargets(options.Address, error);
    if (!parsed) {
        std::cerr << "scalink: " << error << "\n";
        return false;
    }
    const auto type = ParseDataType(options.DataTypeText);
    if (!type) {
        std::cerr << "scalink: unknown data type: " << options.DataTypeText << "\n";
        return false;
    }
    targets = std::move(*parsed);
    dataType = *type;
    return true;
}

int RunFleet(const TransferOptions& options)
{
    const char* verb = options.ClearPriceLog ? "pricelog" : VerbOf(options.ProcType);
    std::vector<TTarget> targets;
    int32_t dataType = 0;
    if (!ParseFleetArguments(options, targets, dataType)) return kExitUsage;
    std::vector<std::unique_ptr<ScaleRun>> runs;
    for (const TTarget& target : targets) {
        auto run = std::make_unique<ScaleRun>();
        run->Addr = target.Addr;
        // A port on the target wins; otherwise the command's port, which may be unset.
        run->Port = target.Port ? target.Port : options.Port;
        // The price-change log has no export that takes a port.
        if (options.ClearPriceLog && run->Port && *run->Port != 7001) {
            std::cerr << "scalink: pricelog asks a scale on port 7001 only: " << TargetText(target) << "\n";
            return kExitUsage;
        }
        run->Address = TargetText(target);
        std::string fileKey = run->Address;
        std::replace(fileKey.begin(), fileKey.end(), ':', '_');
        run->File = FileForScale(options.FileName, fileKey, targets.size() > 1, options.ProcType);
        // Checked for every scale before any task starts, so one missing import file stops the
        // whole run with the usage status.
        if (ImportFileMissing(options.ProcType, run->File, dataType)) {
            std::cerr << "scalink: no such import file (or not a regular file): " << run->File << "\n";
            return kExitUsage;
        }
        runs.push_back(std::move(run));
    }

    const bool terminal = !options.Quiet && IsTerminal(stderr);
    LiveTable table(stderr, verb);
    const auto start = Clock::now();
    std::vector<ScaleRun*> pending;
    for (auto& run : runs) pending.push_back(run.get());
    // Round 0 tries every scale; each later round, up to Retry of them, retries only the scales
    // that did not end Ok.
    for (int round = 0; round <= options.Retry && !pending.empty(); ++round) {
        // Each worker claims the next index with next++, so each pending run is taken by exactly
        // one worker.
        std::atomic<size_t> next{0};
        std::mutex printLock;
        // Jobs of zero or less means one thread per pending scale; otherwise Jobs, capped at the
        // number pending.
        const size_t jobs = options.Jobs > 0 ? std::min<size_t>(options.Jobs, pending.size()) : pending.size();
        std::vector<std::thread> workers;
        for (ScaleRun* run : pending) run->State = ScaleState::Waiting;
        for (size_t w = 0; w < jobs; ++w) {
            // Captures by reference; pending, next and printLock outlive the threads because they
            // are joined below in the same round.
            workers.emplace_back([&] {
                for (size_t i = next++; i < pending.size(); i = next++) {
                    RunOne(*pending[i], options, dataType);
                    // Without the table, each scale's end is one line as it happens.
                    if (!terminal && !options.Quiet) {
                        std::lock_guard guard(printLock);
                        std::fprintf(stderr, "%s\n", LiveTable::Line(*pending[i]).c_str());
                    }
                }
            });
        }
        if (terminal) {
            while (!std::all_of(pending.begin(), pending.end(), [](ScaleRun* r) { return Finished(r->State.load()); })) {
                table.Draw(runs, Seconds(start, Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        }
        for (std::thread& worker : workers) worker.join();
        // One last drawing after the join, so the final states are shown.
        if (terminal) table.Draw(runs, Seconds(start, Clock::now()));
        std::vector<ScaleRun*> failed;
        for (ScaleRun* run : pending)
            if (run->State != ScaleState::Ok) failed.push_back(run);
        // Failed and absent scales both become the next round's pending list.
        pending.swap(failed);
    }

    size_t ok = 0, absent = 0, failed = 0;
    for (auto& run : runs) {
        const ScaleState state = run->State;
        ok += state == ScaleState::Ok;
        absent += state == ScaleState::Absent;
        failed += state == ScaleState::Failed;
    }
    if (options.Json) {
        std::ostringstream json;
        json << "{\"action\":" << JsonText(verb) << ",\"scales\":[";
        for (size_t i = 0; i < runs.size(); ++i) {
            ScaleRun& run = *runs[i];
            std::lock_guard guard(run.Lock);
            // An absent scale reports SDK_ERR_NO_DEVICE; a run with no codes reports 0.
            uint32_t code = run.Codes.empty() ? 0 : run.Codes.back();
            if (run.State == ScaleState::Absent) code = SDK_ERR_NO_DEVICE;
            json << (i ? "," : "") << "\n {\"address\":" << JsonText(run.Address)
                 << ",\"status\":" << JsonText(StateText(run.State)) << ",\"code\":" << code
                 << ",\"message\":" << JsonText(run.State == ScaleState::Ok ? "" : run.Message)
                 << ",\"records\":" << run.Done.load() << ",\"total\":" << run.Total.load()
                 << ",\"attempts\":" << run.Attempts;
            // A delete involves no file, so the field is left out.
            if (options.ProcType != ptDel) json << ",\"file\":" << JsonText(run.File);
            json << "}";
        }
        json << "\n],\"ok\":" << ok << ",\"failed\":" << failed << ",\"no_answer\":" << absent << "}\n";
        std::cout << json.str();
    }
    if (!options.Quiet) {
        std::fprintf(stderr, "%s: %zu of %zu scales succeeded, %zu failed, %zu did not answer (%.1f s)\n", verb, ok,
                     runs.size(), failed, absent, Seconds(start, Clock::now()));
    }
    // All ok gives ok; if none failed but some did not answer, nothing-answered; any failure gives
    // failed.
    if (ok == runs.size()) return kExitOk;
    return failed == 0 ? kExitNothingAnswered : kExitFailed;
}

}  // namespace scalink::cli
