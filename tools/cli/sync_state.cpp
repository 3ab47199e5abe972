/*
 * Keeps the sync state in one SQLite file behind one connection. Open creates or checks the file.
 * Find and OtherAt read a scale's record, while Reset, MarkPending and Record change it, each
 * inside one write transaction. Statement and Transaction finalize statements and roll back
 * unfinished writes when an exception leaves their scope, and they turn failed prepares, binds,
 * steps and transaction commands into std::runtime_error.
 */
#include "sync_state.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace scalink::cli {

namespace {

// The file's application id ("SCLK"): a SQLite file of another program is not taken for a state.
constexpr int kApplicationId = 0x53434C4B;

// There is one scales row per device number, MAC and data type. A rows entry is keyed by scale and
// key, and a NULL hash marks it pending. Deleting a scale removes its rows through the cascade.
const char* const kSchema =
    "CREATE TABLE scales(id INTEGER PRIMARY KEY, device_no TEXT NOT NULL, mac TEXT NOT NULL,"
    " data_type INTEGER NOT NULL, address TEXT NOT NULL, columns TEXT NOT NULL, synced TEXT NOT NULL,"
    " UNIQUE(device_no, mac, data_type));"
    "CREATE TABLE rows(scale INTEGER NOT NULL REFERENCES scales(id) ON DELETE CASCADE, key INTEGER NOT NULL,"
    " hash INTEGER, PRIMARY KEY(scale, key)) WITHOUT ROWID;";

// One prepared statement, finalized on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value)
    {
        if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so value may be destroyed right after Bind.
        // The explicit size keeps any embedded NUL bytes.
        if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail();
        return *this;
    }
    Statement& BindNull(int index)
    {
        if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail();
        return *this;
    }
    bool Step()
    {
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail();
        return false;
    }
    // Runs the statement to its end and makes it ready for new values.
    void Run()
    {
        while (Step()) {
        }
        // Resetting and clearing the bindings lets one prepared statement be bound and run again
        // in a loop, as MarkPending and Record do for each key.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const
    {
        const auto* text = sqlite3_column_text(stmt_, column);
        // The byte count is read after the text, so the string keeps the column's full length. A
        // NULL column gives an empty string.
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    [[noreturn]] void Fail() const { throw std::runtime_error(std::string("sync state: ") + sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Commits at the end of the scope, or rolls back when an exception leaves it.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so another process waits here, up to the busy
    // timeout set in Open, instead of failing halfway through the writes.
    explicit Transaction(sqlite3* db) : db_(db) { Exec("BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        // A destructor must not throw, so the rollback's own result is ignored.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        Exec("COMMIT");
        done_ = true;
    }

private:
    void Exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sync state: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    bool done_ = false;
};

int64_t IntOf(sqlite3* db, const char* sql)
{
    Statement query(db, sql);
    return query.Step() ? query.Int(0) : 0;
}

// Checks an opened file and gives it the schema when it is new; the reason of a refusal in error.
bool Prepare(sqlite3* db, const std::string& path, std::string& error)
{
    // A file that is not SQLite fails at the first read, a damaged one in the check.
    Statement check(db, "PRAGMA quick_check");
    // A sound file gives the single row "ok"; otherwise there is one row per problem. The first
    // problem is reported on one line.
    while (check.Step()) {
        if (check.Text(0) != "ok") {
            std::string reason = check.Text(0);
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            error = path + " is damaged (" + reason + ")";
            return false;
        }
    }
    const int64_t version = IntOf(db, "PRAGMA user_version");
    const int64_t application = IntOf(db, "PRAGMA application_id");
    const int64_t tables = IntOf(db, "SELECT count(*) FROM sqlite_schema");
    if (version == 0 && application == 0 && tables == 0) {
        Transaction create(db);
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId) + ";PRAGMA user_version=" +
                              std::to_string(SyncState::kVersion))
                                 .c_str(),
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = path + ": " + sqlite3_errmsg(db);
            return false;
        }
        create.Commit();
        return true;
    }
    // Any other file must carry this program's application id, be of version kVersion or older,
    // and still hold both tables.
    if (application != kApplicationId) {
        error = path + " is not a scalink sync state";
        return false;
    }
    if (version > SyncState::kVersion) {
        error = path + " comes from a newer scalink (state version " + std::to_string(version) + ", this one reads " +
                std::to_string(SyncState::kVersion) + ")";
        return false;
    }
    if (IntOf(db, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name IN ('scales','rows')") != 2) {
        error = path + " is damaged (its tables are missing)";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SyncState> SyncState::Open(const std::string& path, std::string& error)
{
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A folder that cannot be made is not reported here; the open below then fails with its own
    // message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open the sync state " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A handle handed back by a failed open must still be closed, and sqlite3_close accepts a
        // null one.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 10 seconds for a lock held elsewhere before a statement fails as busy.
    sqlite3_busy_timeout(db, 10000);
    try {
        if (Prepare(db, path, error)) {
            // WAL: a commit survives the process being killed without waiting for the disk each time.
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", nullptr,
                         nullptr, nullptr);
            // foreign_keys is a per-connection setting. Setting it just above is what makes
            // Reset's delete of a scale also remove that scale's rows.
            return std::unique_ptr<SyncState>(new SyncState(db));
        }
    } catch (const std::exception& e) {
        error = std::string(e.what()) + " (" + path + ")";
    }
    sqlite3_close(db);
    return nullptr;
}

SyncState::~SyncState() { sqlite3_close(db_); }

std::optional<ScaleRows> SyncState::Find(const ScaleIdentity& scale)
{
    std::lock_guard guard(lock_);
    Statement find(db_, "SELECT id, address, columns FROM scales WHERE device_no=? AND mac=? AND data_type=?");
    find.Bind(1, scale.DeviceNo).Bind(2, scale.Mac).Bind(3, scale.DataType);
    if (!find.Step()) return std::nullopt;
    ScaleRows found;
    found.Id = find.Int(0);
    found.Address = find.Text(1);
    found.Columns = find.Text(2);
    Statement rows(db_, "SELECT key, hash FROM rows WHERE scale=?");
    rows.Bind(1, found.Id);
    while (rows.Step()) {
        const auto key = static_cast<int32_t>(rows.Int(0));
        // A NULL hash is a pending row: it is kept with no fingerprint and counted in Pending.
        if (rows.IsNull(1)) {
            found.Rows.emplace(key, std::nullopt);
            ++found.Pending;
        } else {
            // The fingerprint is stored as the signed 64-bit value with the same bits and cast
            // back here, so it round-trips unchanged.
            found.Rows.emplace(key, static_cast<uint64_t>(rows.Int(1)));
        }
    }
    return found;
}

std::optional<ScaleIdentity> SyncState::OtherAt(const std::string& address, const ScaleIdentity& scale)
{
    std::lock_guard guard(lock_);
    // synced has a fixed-width ISO format, so ordering it as text puts the most recently synced
    // scale first.
    Statement find(db_,
                   "SELECT device_no, mac FROM scales WHERE address=? AND data_type=? AND NOT (device_no=? AND mac=?)"
                   " ORDER BY synced DESC LIMIT 1");
    find.Bind(1, address).Bind(2, scale.DataType).Bind(3, scale.DeviceNo).Bind(4, scale.Mac);
    if (!find.Step()) return std::nullopt;
    return ScaleIdentity{find.Text(0), find.Text(1), scale.DataType};
}

int64_t SyncState::Reset(const ScaleIdentity& scale, const std::string& address, const std::string& columns)
{
    std::lock_guard guard(lock_);
    // The old record is deleted, its rows going with it through the cascade, and a new one is
    // inserted in one transaction. The scale gets a fresh id and no rows, and a throw restores the
    // old record.
    Transaction write(db_);
    Statement remove(db_, "DELETE FROM scales WHERE device_no=? AND mac=? AND data_type=?");
    remove.Bind(1, scale.DeviceNo).Bind(2, scale.Mac).Bind(3, scale.DataType).Run();
    Statement insert(db_,
                     "INSERT INTO scales(device_no, mac, data_type, address, columns, synced)"
                     " VALUES(?, ?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ'))");
    insert.Bind(1, scale.DeviceNo).Bind(2, scale.Mac).Bind(3, scale.DataType).Bind(4, address).Bind(5, columns).Run();
    const int64_t id = sqlite3_last_insert_rowid(db_);
    write.Commit();
    return id;
}

void SyncState::MarkPending(int64_t id, const std::vector<int32_t>& keys)
{
    if (keys.empty()) return;
    std::lock_guard guard(lock_);
    Transaction write(db_);
    // OR REPLACE turns a confirmed row into a pending one and adds a key not yet known. A key
    // given twice simply stays pending.
    Statement mark(db_, "INSERT OR REPLACE INTO rows(scale, key, hash) VALUES(?, ?, NULL)");
    for (const int32_t key : keys) mark.Bind(1, id).Bind(2, key).Run();
    write.Commit();
}

void SyncState::Record(int64_t id, const std::string& address, const std::vector<std::pair<int32_t, uint64_t>>& held,
                       const std::vector<int32_t>& gone)
{
    std::lock_guard guard(lock_);
    Transaction write(db_);
    Statement put(db_, "INSERT OR REPLACE INTO rows(scale, key, hash) VALUES(?, ?, ?)");
    // held is applied before gone, so a key in both ends up removed.
    for (const auto& [key, hash] : held) put.Bind(1, id).Bind(2, key).Bind(3, static_cast<int64_t>(hash)).Run();
    Statement remove(db_, "DELETE FROM rows WHERE scale=? AND key=?");
    for (const int32_t key : gone) remove.Bind(1, id).Bind(2, key).Run();
    // Also stores where the scale answered and when, the time OtherAt orders by.
    Statement touch(db_, "UPDATE scales SET address=?, synced=strftime('%Y-%m-%dT%H:%M:%fZ') WHERE id=?");
    touch.Bind(1, address).Bind(2, id).Run();
    write.Commit();
}

std::string DefaultStatePath()
{
#ifdef _WIN32
    const char* local = std::getenv("LOCALAPPDATA");
    return (std::filesystem::path(local ? local : ".") / "Scalink" / "sync.db").string();
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    // An empty XDG_STATE_HOME counts as unset. Without HOME, or LOCALAPPDATA on Windows, the path
    // starts at the current folder.
    if (state && *state) return (std::filesystem::path(state) / "scalink" / "sync.db").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home ? home : ".") / ".local" / "state" / "scalink" / "sync.db").string();
#endif
}

}  // namespace scalink::cli
