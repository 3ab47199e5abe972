// The exchanges of a sync with one scale, each through the public API: its identity, the number of
// rows it holds, a download of some rows with the rows it confirmed, deletes, and a pull.
#pragma once

#include "sync_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {

// How a task ended: no scale answered (Answered false), or its last code other than progress.
struct TaskEnd {
    bool Answered = true;
    uint32_t Code = 0;
    bool Ok() const { return Answered && Code == 0; }
};

// The scale's device number and MAC, as text; nothing when no scale answered.
std::optional<ScaleIdentity> AskIdentity(uint32_t addr, int32_t dataType);

// The number of rows of dataType on the scale: an upload that is stopped once the scale has said how
// many it will send.
TaskEnd CountRows(uint32_t addr, int32_t dataType, uint32_t& count);

// Downloads the import file; confirmed[i] is set for each row i (0-based) the scale took.
TaskEnd PushFile(uint32_t addr, int32_t dataType, const std::string& fileName, std::vector<bool>& confirmed);

// Deletes the PLUs one by one, in order, until one fails; gone gets those the scale no longer holds.
TaskEnd DeletePLUs(uint32_t addr, const std::vector<int32_t>& keys, std::vector<int32_t>& gone);

// Deletes every row of dataType on the scale.
TaskEnd DeleteAll(uint32_t addr, int32_t dataType);

// Uploads every row of dataType into the export file.
TaskEnd PullFile(uint32_t addr, int32_t dataType, const std::string& fileName);

}  // namespace scalink::cli
