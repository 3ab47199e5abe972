// A whole label in one command: scalink push ADDRESS label FILE sends the label format, the
// background picture and the label file of a label definition file with one progress bar;
// scalink pull ADDRESS label NUMBER FILE fetches the label file (the design) the scale keeps.
#include "label_transfer.h"

#include "cli_command.h"
#include "device_output.h"
#include "fleet_targets.h"
#include "identity_wait_notice.h"
#include "library_file_calls.h"
#include "progress_bar.h"
#include "console.h"
#include "temp_files.h"
#include "utf8_path.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>

namespace scalink::cli {
namespace {

namespace fs = std::filesystem;

// One part of a whole label: the data type it travels as, the name shown in the summary, and the
// unit its progress total counts, which Plural prints.
struct Part {
    int32_t DataType;
    const char* Name;
    const char* Unit;
};
// PushLabel sends the parts in this order, and its summary pairs results[i] with kParts[i].
constexpr Part kParts[] = {{SDK_DT_LABEL, "format", "page"},
                           {SDK_DT_LABEL_BACKGROUND, "background", "page"},
                           {SDK_DT_LABEL_FILE, "label file", "block"}};

// The parts' reports on one bar: the units of the parts done so far plus those of the running one.
struct LabelProgress {
    // The bar is null when Quiet is set, and every use checks for that.
    std::unique_ptr<ProgressBar> Bar;
    // Guards every field below between OnLabelProgress, which the library calls with the task's
    // reports, and RunPart, which resets and reads them.
    std::mutex Lock;
    // Sum of the totals of the parts already finished, added to the running part's index and total
    // so the one bar keeps rising. Example: a format of 4 pages is done and the background reports
    // 2 of 6, so the bar shows 6 of 10.
    uint32_t DoneBefore = 0;
    uint32_t Index = 0, Total = 0;
    std::vector<uint32_t> Outcomes;  // codes other than progress of the running part
};

// Index and Total are stored for every code, progress or not. The total in a part's last report is
// what RunPart counts as that part's units.
void SDK_CALL OnLabelProgress(uint32_t code, uint32_t index, uint32_t total, void* userData)
{
    auto* state = static_cast<LabelProgress*>(userData);
    std::lock_guard guard(state->Lock);
    state->Index = index;
    state->Total = total;
    // Any code that is not progress is an outcome. It is kept for RunPart and not shown on the
    // bar.
    if (code != SDK_PROGRESS) {
        state->Outcomes.push_back(code);
        return;
    }
    if (state->Bar) state->Bar->Update(state->DoneBefore + index, state->DoneBefore + total);
}

// Started is false when no task could be started. Code starts as SDK_ERR_EXCEPTION, so a task that
// ends without any outcome report counts as failed.
struct PartResult {
    bool Started = false;
    uint32_t Code = SDK_ERR_EXCEPTION;  // the last code other than progress
    uint32_t Units = 0;
};

// Runs one part to its end: it resets the shared state, starts the task, waits for it, then takes
// the last outcome and the part's total.
PartResult RunPart(const TransferOptions& options, uint32_t addr, TSDKProcType procType, int32_t dataType,
                   const std::string& file, LabelProgress& state)
{
    {
        // Total is reset to zero, so a part that sends no reports adds nothing to DoneBefore.
        std::lock_guard guard(state.Lock);
        state.Outcomes.clear();
        state.Index = state.Total = 0;
    }
    SDK_TASK task;
    {
        // The notice is scoped to the start call alone and is shown only when neither Quiet nor
        // Json is set.
        const IdentityWaitNotice notice(options.Address, !options.Quiet && !options.Json);
        task = StartFileTask(addr, procType, dataType, file, &OnLabelProgress, &state, options.Port);
    }
    PartResult result;
    // No task: the result stays not started, and the callers report that no scale answered.
    if (task == SDK_NO_TASK) return result;
    // Waiting first means all of the part's reports are in before the outcome and total are read.
    SDK_WaitForTask(task);
    std::lock_guard guard(state.Lock);
    result.Started = true;
    // When several outcomes arrive, the last one decides the part's result.
    if (!state.Outcomes.empty()) result.Code = state.Outcomes.back();
    result.Units = state.Total;
    // Moves the bar's base past this part, so the next part's progress starts where this one
    // ended.
    state.DoneBefore += state.Total;
    return result;
}

// Example: 1 gives "1 page", 3 gives "3 pages".
std::string Plural(uint32_t n, const char* unit) { return std::to_string(n) + " " + unit + (n == 1 ? "" : "s"); }

int NoScale(const TransferOptions& options)
{
    std::cerr << "scalink: no scale answered at " << options.Address << " (" << CodeMessage(SDK_ERR_NO_DEVICE)
              << ")\n";
    return kExitNothingAnswered;
}

// Sends the three parts of one label definition file to one scale, then prints one summary line
// per part.
int PushLabel(const TransferOptions& options, uint32_t addr)
{
    std::error_code error;
    // FileName may carry a "?" suffix. Only the text before it is checked as a file, but the whole
    // name, suffix included, goes to the library.
    const std::string path = options.FileName.substr(0, options.FileName.find('?'));
    if (!fs::is_regular_file(PathOf(path), error)) {
        std::cerr << "scalink: no such label definition file (or not a regular file): " << options.FileName << "\n";
        return kExitUsage;
    }
    LabelProgress state;
    if (!options.Quiet) state.Bar = std::make_unique<ProgressBar>(stderr, IsTerminal(stderr), "push label");
    std::vector<PartResult> results;
    // A part that starts but fails does not stop the loop. Only a part whose task cannot start
    // ends the push, and the later parts are then not tried.
    for (const Part& part : kParts) {
        results.push_back(RunPart(options, addr, ptDown, part.DataType, options.FileName, state));
        if (!results.back().Started) {
            if (state.Bar) state.Bar->Finish();
            return NoScale(options);
        }
    }
    if (state.Bar) state.Bar->Finish();
    bool ok = true;
    std::cout << "label " << options.FileName << " to " << options.Address << ":\n";
    for (size_t i = 0; i < results.size(); ++i) {
        const PartResult& r = results[i];
        std::cout << "  " << kParts[i].Name << ": "
                  << (r.Code == SDK_OK ? "sent, " + Plural(r.Units, kParts[i].Unit) : CodeMessage(r.Code)) << "\n";
        // The push succeeds only if every part ended with SDK_OK.
        ok = ok && r.Code == SDK_OK;
    }
    if (!ok) std::cerr << "scalink: push label: some parts were not sent\n";
    return ok ? kExitOk : kExitFailed;
}

// Fetches the label file of label NUMBER into the file named by Extra[0].
int PullLabel(const TransferOptions& options, uint32_t addr)
{
    int32_t number = 0;
    try {
        size_t used = 0;
        // stoi skips leading blanks. The used check rejects trailing text, so "12a" becomes 0. A
        // number out of int's range throws and also becomes 0, so all of these fail the range
        // check below.
        number = std::stoi(options.FileName, &used);
        if (used != options.FileName.size()) number = 0;
    } catch (const std::exception&) {
        number = 0;
    }
    // Extra must hold exactly one name: the file to write.
    if (number < 1 || number > 65535 || options.Extra.size() != 1) {
        std::cerr << "scalink: usage: scalink pull ADDRESS label NUMBER FILE (NUMBER 1 to 65535)\n";
        return kExitUsage;
    }
    const fs::path target = PathOf(options.Extra[0]);
    // The library takes the label number from the export file's name: fetch into NUMBER.txt in a
    // folder of our own, then move it where it was asked for.
    const fs::path work = fs::temp_directory_path() / ("scalink-label-" + std::to_string(CurrentProcessId()) + "-" +
                                                       std::to_string(std::random_device{}()));
    // An error here is not checked on its own. A folder that could not be made shows up as the
    // task or the copy failing.
    std::error_code error;
    fs::create_directories(work, error);
    // Example: label 42 is fetched into 42.txt inside the work folder.
    const fs::path fetched = work / (std::to_string(number) + ".txt");
    LabelProgress state;
    if (!options.Quiet) state.Bar = std::make_unique<ProgressBar>(stderr, IsTerminal(stderr), "pull label");
    const PartResult result = RunPart(options, addr, ptUp, SDK_DT_LABEL_FILE, Utf8Of(fetched), state);
    if (state.Bar) state.Bar->Finish();
    int status = kExitOk;
    if (!result.Started) {
        status = NoScale(options);
    } else if (result.Code == SDK_ERR_NO_LABEL) {
        std::cerr << "scalink: the scale at " << options.Address << " has no label " << number << "\n";
        status = kExitFailed;
    } else if (result.Code != SDK_OK) {
        std::cerr << "scalink: pull label " << number << " failed: " << CodeMessage(result.Code) << "\n";
        status = kExitFailed;
    } else {
        // An error making the folders is overwritten by copy_file, which reuses the same error
        // code.
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
        fs::copy_file(fetched, target, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::cerr << "scalink: cannot write " << Utf8Of(target) << ": " << error.message() << "\n";
            status = kExitFailed;
        } else {
            std::cout << "pulled label " << number << " from " << options.Address << " into " << Utf8Of(target)
                      << " (" << fs::file_size(target, error) << " bytes)\n";
        }
    }
    // The work folder is removed on every path once the task has run, whatever the status.
    fs::remove_all(work, error);
    return status;
}

}  // namespace

// Only ASCII A to Z are lowered, so "LABEL" and "Label" both match.
bool IsWholeLabel(const std::string& dataTypeText)
{
    std::string lower = dataTypeText;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == "label";
}

int RunWholeLabel(const TransferOptions& options)
{
    // Checked before the address is parsed, so a list of several scales gets this message rather
    // than the IPv4 one.
    if (!IsSingleAddress(options.Address)) {
        std::cerr << "scalink: a whole label goes to one scale at a time; several scales take its parts one by one "
                     "(labelformat, labelbackground, labelfile)\n";
        return kExitUsage;
    }
    const auto addr = ParseAddress(options.Address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.Address << "\n";
        return kExitUsage;
    }
    // A push with extra arguments, and any kind other than push or pull, fall through to the usage
    // message. A pull checks its own arguments in PullLabel.
    switch (options.ProcType) {
        case ptDown:
            if (!options.Extra.empty()) break;
            return PushLabel(options, *addr);
        case ptUp: return PullLabel(options, *addr);
        default: break;
    }
    std::cerr << "scalink: a whole label is pushed (push ADDRESS label FILE) or pulled (pull ADDRESS label NUMBER "
                 "FILE); its parts have their own names: labelformat, labelbackground, labelfile\n";
    return kExitUsage;
}

}  // namespace scalink::cli
