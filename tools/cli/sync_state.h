// What a sync last confirmed on each scale, in an SQLite file: per scale (device number and MAC) and
// data type, the key of every row with the fingerprint of the values the scale holds for it, or no
// fingerprint while the row is pending: sent or deleted, or found different, without the scale's
// confirmation. A pending row may or may not be on the scale, so the next sync sends it again (or
// deletes it again) and the scale's row count may lie anywhere between the confirmed rows and the
// confirmed plus the pending ones.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace scalink::cli {

struct ScaleIdentity {
    std::string DeviceNo;
    std::string Mac;
    int32_t DataType = 0;
};

struct ScaleRows {
    int64_t Id = 0;
    std::string Address;  // where the scale answered last time
    std::string Columns;  // the column set of the file it was synced from (SyncTable::ColumnSet)
    std::unordered_map<int32_t, std::optional<uint64_t>> Rows;  // key -> fingerprint; none: pending
    size_t Pending = 0;
};

class SyncState {
public:
    // The state file's version; a file of a later version is refused.
    static constexpr int kVersion = 1;

    // Opens (creating it and its folders when missing) and checks the file; nothing, with the reason
    // in error, when it is no state file, is damaged or comes from a newer version.
    static std::unique_ptr<SyncState> Open(const std::string& path, std::string& error);
    ~SyncState();
    SyncState(const SyncState&) = delete;
    SyncState& operator=(const SyncState&) = delete;

    // Every call below is safe from several threads; each throws std::runtime_error with SQLite's text.

    std::optional<ScaleRows> Find(const ScaleIdentity& scale);
    // Another scale's identity last synced at address for the data type (a scale replaced there).
    std::optional<ScaleIdentity> OtherAt(const std::string& address, const ScaleIdentity& scale);

    // Starts the scale's state afresh (no rows) and returns its id.
    int64_t Reset(const ScaleIdentity& scale, const std::string& address, const std::string& columns);
    // The rows of keys become pending (a row not yet known is added as pending).
    void MarkPending(int64_t id, const std::vector<int32_t>& keys);
    // Rows the scale confirmed: their fingerprints, and the keys it no longer holds.
    void Record(int64_t id, const std::string& address, const std::vector<std::pair<int32_t, uint64_t>>& held,
                const std::vector<int32_t>& gone);

private:
    explicit SyncState(sqlite3* db) : db_(db) {}

    std::mutex lock_;
    sqlite3* db_;
};

// $XDG_STATE_HOME/scalink/sync.db (~/.local/state/scalink/sync.db without it); on Windows
// %LOCALAPPDATA%\Scalink\sync.db.
std::string DefaultStatePath();

}  // namespace scalink::cli
