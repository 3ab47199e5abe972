// One scale brought in step with an import file: what changed since the state's last confirmed
// rows is sent (changed and new rows in one download task, removed PLUs deleted one by one), or
// everything when the scale is not the one the state knows, a row of a type the scale deletes only
// all at once left the file, or anything changed in a table the scale takes only whole; with verify,
// the scale's rows are pulled and compared first.
#pragma once

#include "sync_compare.h"
#include "sync_kind.h"
#include "sync_state.h"
#include "sync_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

struct SyncMode {
    bool Verify = false;  // pull and compare; sends nothing unless Repair (or the scale has no state)
    bool Repair = false;  // pull, compare and send exactly the differences
    bool Full = false;    // delete everything and send every row, starting the state afresh
};

enum class SyncStatus { Ok, Differs, Refused, Failed, Absent };

struct SyncOutcome {
    SyncStatus Status = SyncStatus::Ok;
    uint32_t Code = 0;    // the failing call's code (264 when no scale answered)
    std::string Message;  // why it failed or was refused
    std::vector<std::string> Warnings;
    std::string DeviceNo;
    bool FullPush = false;
    size_t Sent = 0;       // rows the scale confirmed
    size_t ToSend = 0;
    size_t Deleted = 0;    // rows the scale no longer holds
    size_t ToDelete = 0;
    size_t Unchanged = 0;  // rows of the file not sent
    std::optional<VerifyReport> Verify;
};

struct SyncJob {
    const SyncTable& Table;
    SyncState& State;
    SyncKind Kind;
    SyncMode Mode;
};

SyncOutcome SyncScale(const SyncJob& job, uint32_t addr, const std::string& address);

}  // namespace scalink::cli
