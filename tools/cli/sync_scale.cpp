#include "sync_scale.h"

#include "sync_scale_calls.h"
#include "temp_file.h"
#include "transfer_task.h"

#include <scalink/scalink.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace scalink::cli {

namespace {

// One download task takes at most this many rows, and an upload counts at most this many.
constexpr size_t kRowsPerTask = 20000;

class ScaleSync {
public:
    ScaleSync(const SyncJob& job, uint32_t addr, std::string address) : job_(job), addr_(addr), address_(std::move(address)) {}
    SyncOutcome Run();

private:
    void Sync();
    bool Fail(SyncStatus status, const TaskEnd& end, const std::string& what);
    // Sends what differs between the file and rows (the state of the scale, id); false on a failure.
    bool SendDifferences(int64_t id, const ScaleRows& rows);
    bool SendEverything();
    bool VerifyFirst(bool& thenSend);

    const SyncJob& job_;
    const uint32_t addr_;
    const std::string address_;
    ScaleIdentity identity_;
    SyncOutcome out_;
};

bool ScaleSync::Fail(SyncStatus status, const TaskEnd& end, const std::string& what)
{
    out_.Status = end.Answered ? status : SyncStatus::Absent;
    out_.Code = end.Code;
    out_.Message = what + ": " + CodeMessage(end.Code);
    return false;
}

bool ScaleSync::SendDifferences(int64_t id, const ScaleRows& rows)
{
    std::vector<const SyncRow*> send;
    std::unordered_set<int32_t> inFile;
    for (const SyncRow& row : job_.Table.Rows) {
        inFile.insert(row.Key);
        const auto known = rows.Rows.find(row.Key);
        if (known == rows.Rows.end() || !known->second || *known->second != row.Hash) send.push_back(&row);
    }
    std::vector<int32_t> remove;
    for (const auto& [key, hash] : rows.Rows)
        if (!inFile.count(key)) remove.push_back(key);
    std::sort(remove.begin(), remove.end());
    out_.ToSend = send.size();
    out_.ToDelete = remove.size();
    out_.Unchanged = job_.Table.Rows.size() - send.size();
    if (send.empty() && remove.empty()) return true;
    const bool wholeTable = job_.Kind.Removal == SyncRemoval::WholeTable;
    if (wholeTable && (!send.empty() || !remove.empty())) {
        // The scale takes this table only whole: the file's every row goes, and keys it no longer
        // names are sent empty by the same download.
        send.clear();
        for (const SyncRow& row : job_.Table.Rows) send.push_back(&row);
        out_.ToSend = send.size();
        out_.Unchanged = 0;
    }
    if (!remove.empty() && job_.Kind.Removal == SyncRemoval::AllAtOnce) {
        out_.Warnings.push_back(std::to_string(remove.size()) + " " + job_.Kind.Plural +
                                " left the file and the scale deletes them only all at once: it gets every row");
        return SendEverything();
    }

    // Until the scale confirms them, these rows are pending: whatever stops the sync, the next one
    // sends (or deletes) them again.
    std::vector<int32_t> pending = remove;
    for (const SyncRow* row : send) pending.push_back(row->Key);
    job_.State.MarkPending(id, pending);

    std::vector<std::pair<int32_t, uint64_t>> held;
    std::vector<int32_t> gone;
    // Deletes first: they make room on a scale that is nearly full.
    TaskEnd end = wholeTable ? TaskEnd{} : DeletePLUs(addr_, remove, gone);
    out_.Deleted = gone.size();
    for (size_t first = 0; end.Ok() && first < send.size(); first += kRowsPerTask) {
        const std::vector<const SyncRow*> part(send.begin() + static_cast<std::ptrdiff_t>(first),
                                               send.begin() + static_cast<std::ptrdiff_t>(std::min(send.size(), first + kRowsPerTask)));
        const TempFile file(".txt");
        if (!WriteSyncRows(job_.Table, part, file.Path())) throw std::runtime_error("cannot write " + file.Path());
        std::vector<bool> confirmed(part.size(), false);
        end = PushFile(addr_, job_.Kind.DataType, file.Path() + job_.Table.CodePage, confirmed);
        // A whole table's progress reports count its slots, not the file's rows: only its end tells.
        if (wholeTable) confirmed.assign(part.size(), end.Ok());
        for (size_t i = 0; i < part.size(); ++i)
            if (confirmed[i]) held.emplace_back(part[i]->Key, part[i]->Hash);
    }
    if (wholeTable && end.Ok()) {
        gone = remove;
        out_.Deleted = gone.size();
    }
    out_.Sent = held.size();
    job_.State.Record(id, address_, held, gone);
    if (!end.Ok()) {
        const std::string what = out_.Deleted < out_.ToDelete
                                     ? "deleting " + std::string(job_.Kind.Plural) + " failed after " + std::to_string(out_.Deleted) + " of " + std::to_string(out_.ToDelete)
                                     : "sending failed after " + std::to_string(out_.Sent) + " of " + std::to_string(out_.ToSend) + " rows";
        return Fail(SyncStatus::Failed, end, what + " (the state keeps what the scale confirmed; the next sync sends the rest)");
    }
    if (out_.Sent < out_.ToSend)
        out_.Warnings.push_back(std::to_string(out_.ToSend - out_.Sent) +
                                " rows were not taken by the scale (their numbers do not fit it); the next sync sends them again");
    return true;
}

bool ScaleSync::SendEverything()
{
    out_.FullPush = true;
    const int64_t id = job_.State.Reset(identity_, address_, job_.Table.ColumnSet);
    // A whole table's download replaces what the scale held.
    const TaskEnd cleared = job_.Kind.Removal == SyncRemoval::WholeTable ? TaskEnd{} : DeleteAll(addr_, job_.Kind.DataType);
    if (!cleared.Ok()) return Fail(SyncStatus::Failed, cleared, "deleting the scale's rows failed");
    return SendDifferences(id, ScaleRows{});
}

bool ScaleSync::VerifyFirst(bool& thenSend)
{
    const TempFile pulled(".txt");
    const TaskEnd end = PullFile(addr_, job_.Kind.DataType, pulled.Path());
    if (!end.Ok()) return Fail(SyncStatus::Failed, end, "reading the scale's rows failed");
    std::string error;
    auto report = CompareWithExport(job_.Table, pulled.Path(), job_.Kind.ExportKeyColumn,
                                    job_.Kind.Removal == SyncRemoval::WholeTable, error);
    if (!report) {
        out_.Status = SyncStatus::Failed;
        out_.Message = error;
        return false;
    }
    // What the pull showed becomes the state: rows held as the file gives them are confirmed, rows
    // held otherwise (changed, or not in the file) pending; missing rows are not on the scale.
    ScaleRows rows;
    rows.Id = job_.State.Reset(identity_, address_, job_.Table.ColumnSet);
    std::vector<std::pair<int32_t, uint64_t>> held;
    for (const SyncRow* row : report->Same) {
        held.emplace_back(row->Key, row->Hash);
        rows.Rows.emplace(row->Key, row->Hash);
    }
    std::vector<int32_t> differing = report->Extra;
    for (const RowDifference& row : report->Changed) differing.push_back(row.Key);
    for (const int32_t key : differing) rows.Rows.emplace(key, std::nullopt);
    job_.State.MarkPending(rows.Id, differing);
    job_.State.Record(rows.Id, address_, held, {});
    if (report->Pulled >= kRowsPerTask)
        out_.Warnings.push_back("an upload reads at most " + std::to_string(kRowsPerTask) +
                                " rows: rows of the scale past them were not compared and count as missing");
    const bool inStep = report->InStep();
    out_.Verify = std::move(report);
    if (!thenSend) {
        out_.Unchanged = out_.Verify->Same.size();
        if (!inStep) out_.Status = SyncStatus::Differs;
        return true;
    }
    return SendDifferences(rows.Id, rows);
}

SyncOutcome ScaleSync::Run()
{
    // Runs on a worker thread of the fleet: nothing may leave it as an exception.
    try {
        Sync();
    } catch (const std::exception& e) {
        out_.Status = SyncStatus::Failed;
        out_.Code = 0;
        out_.Message = e.what();
    }
    return out_;
}

void ScaleSync::Sync()
{
    const auto identity = AskIdentity(addr_, job_.Kind.DataType);
    if (!identity) {
        Fail(SyncStatus::Absent, TaskEnd{false, SDK_ERR_NO_DEVICE}, "no scale answered");
        return;
    }
    identity_ = *identity;
    out_.DeviceNo = identity_.DeviceNo;
    const std::optional<ScaleRows> state = job_.State.Find(identity_);
    if (!state) {
        if (const auto other = job_.State.OtherAt(address_, identity_)) {
            out_.Warnings.push_back("the scale at " + address_ + " is not the one the state knows there (device number " +
                                    other->DeviceNo + ", MAC " + other->Mac + "; now " + identity_.DeviceNo + ", " +
                                    identity_.Mac + "): it gets every row");
        }
    } else if (state->Columns != job_.Table.ColumnSet && !job_.Mode.Full && !job_.Mode.Repair) {
        out_.Status = SyncStatus::Refused;
        out_.Message = "the columns of " + job_.Table.Path + " are not those of its last sync to this scale (" +
                       state->Columns + "); nothing was sent: --full sends every row and starts the state afresh, " +
                       "--repair compares with the scale and sends the differences";
        return;
    }
    if (job_.Mode.Full) {
        SendEverything();
    } else if (job_.Mode.Verify || job_.Mode.Repair) {
        // A scale without state is brought in step by its differences rather than by everything.
        bool thenSend = job_.Mode.Repair || !state;
        VerifyFirst(thenSend);
    } else if (!state) {
        SendEverything();
    } else if (job_.Kind.Removal == SyncRemoval::WholeTable) {
        // A fixed table always holds its every slot: its count tells nothing.
        SendDifferences(state->Id, *state);
    } else {
        uint32_t count = 0;
        const TaskEnd counted = CountRows(addr_, job_.Kind.DataType, count);
        if (!counted.Ok()) {
            Fail(SyncStatus::Failed, counted, "asking the scale for its number of rows failed");
            return;
        }
        const size_t confirmed = state->Rows.size() - state->Pending;
        // An upload counts at most kRowsPerTask rows: a scale at that count may hold more.
        const bool outside = count > state->Rows.size() || count < std::min(confirmed, kRowsPerTask);
        if (!outside) {
            SendDifferences(state->Id, *state);
            return;
        }
        out_.Warnings.push_back("the scale holds " + std::to_string(count) + " " + job_.Kind.Plural + ", the state " +
                                (state->Pending ? "between " + std::to_string(confirmed) + " and " +
                                                      std::to_string(state->Rows.size())
                                                : std::to_string(confirmed)) +
                                ": it was reset or changed elsewhere, so it gets every row");
        SendEverything();
    }
}

}  // namespace

SyncOutcome SyncScale(const SyncJob& job, uint32_t addr, const std::string& address)
{
    return ScaleSync(job, addr, address).Run();
}

}  // namespace scalink::cli
