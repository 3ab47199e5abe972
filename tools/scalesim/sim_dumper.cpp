/*
 * Writes each scale's record store out as folders on disk and keeps those folders current from a
 * watch thread. DumpScale picks a writer per kind, or a hexadecimal fallback. It writes each kind
 * into a fresh sibling folder that then replaces the old one, and it removes the folders of kinds
 * no longer present. TSimDumper compares store versions: its thread wakes every quietMs and dumps
 * a scale only when the version differs from the one dumped and has not moved since the previous
 * look. Stop ends the thread, then dumps every changed scale without waiting for quiet.
 */
#include "tools/scalesim/sim_dumper.h"

#include "tools/scalesim/dump_writers.h"

#include <set>
#include <string>

namespace scalink::sim {

namespace {

namespace fs = std::filesystem;

// Kinds without a writer of their own: one line per record, key, length and bytes in hexadecimal.
void DumpHexRecords(TSimScale&, const TSimRecordStore::TRecords& records, const fs::path& folder)
{
    // A header line, then one tab-separated row per record in the map's key order.
    std::string text = "key\tlength\tbytes\n";
    for (const auto& [key, record] : records)
        text += std::to_string(key) + '\t' + std::to_string(record.size()) + '\t' + HexText(record) + '\n';
    WriteDumpFile(folder / "records.txt", text);
}

// Fills folder afresh through a sibling folder, so a reader sees the old or the new dump, mostly.
void ReplaceFolder(TSimScale& scale, const TSimRecordStore::TRecords& records, const TSimDumpWriter& writer,
                   const fs::path& folder)
{
    fs::path fresh = folder;
    fresh += ".new";
    // Clears any .new folder left over from an earlier run that stopped midway.
    fs::remove_all(fresh);
    fs::create_directories(fresh);
    writer(scale, records, fresh);
    // Between this removal and the rename the folder is briefly absent, which is why a reader only
    // mostly sees the old or the new dump.
    fs::remove_all(folder);
    fs::rename(fresh, folder);
}

}  // namespace

std::string DumpFolderName(const TSimScale& scale) { return scale.Label('_'); }

bool DumpScale(TSimScale& scale, const fs::path& dir, const TSimLog& log)
{
    const fs::path scaleDir = dir / DumpFolderName(scale);
    bool ok = true;
    std::set<std::string> kept;
    try {
        fs::create_directories(scaleDir);
        for (int32_t kind : scale.Store().Kinds()) {
            // Negative kinds are skipped.
            if (kind < 0) continue;  // working state of the handlers, nothing a person needs to see
            TSimDumpEntry entry = TSimDumpWriters::Global().Find(kind);
            // Kinds without a writer get a folder named from their code, such as "kind-47".
            if (!entry.Writer) entry = {"kind-" + std::to_string(kind), DumpHexRecords};
            // Recorded before writing, so a kind whose write fails keeps its folder through the
            // sweep below.
            kept.insert(entry.Folder);
            try {
                // Records returns a copy, so the writer works without holding the store's lock. A
                // failure here is logged, and the loop goes on to the other kinds.
                ReplaceFolder(scale, scale.Store().Records(kind), entry.Writer, scaleDir / entry.Folder);
            } catch (const std::exception& e) {
                ok = false;
                if (log) log(DumpFolderName(scale) + " dump of kind " + std::to_string(kind) + " failed: " + e.what());
            }
        }
        // Only directories are swept; plain files in the scale's folder stay.
        for (const fs::directory_entry& item : fs::directory_iterator(scaleDir)) {
            if (item.is_directory() && !kept.count(item.path().filename().string())) fs::remove_all(item.path());
        }
    } catch (const std::exception& e) {
        if (log) log(DumpFolderName(scale) + " dump failed: " + e.what());
        return false;
    }
    return ok;
}

TSimDumper::TSimDumper(TSimulator& simulator, fs::path dir, TSimLog log, int quietMs)
    : simulator_(simulator), dir_(std::move(dir)), log_(std::move(log)), quietMs_(quietMs)
{
    fs::create_directories(dir_);
    for (size_t i = 0; i < simulator_.Count(); ++i) {
        TSimScale& scale = simulator_.Scale(i);
        // The version is read before dumping. A change made during the dump leaves the store ahead
        // of the recorded version, so the next look dumps it again.
        const uint64_t version = scale.Store().Version();
        DumpScale(scale, dir_, log_);
        dumped_.push_back(version);
        seen_.push_back(version);
    }
    // Started after the first dumps, so the vectors are full before Run first reads them.
    thread_ = std::thread([this] { Run(); });
}

TSimDumper::~TSimDumper() { Stop(); }

void TSimDumper::Stop()
{
    {
        std::lock_guard guard(lock_);
        // A second Stop, such as the destructor's after an explicit one, returns here.
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Runs after the join, so dumped_ and seen_ are touched by one thread at a time. With
    // quietOnly false, a scale in the middle of a transfer is dumped too.
    DumpChanged(false);
}

void TSimDumper::Run()
{
    std::unique_lock guard(lock_);
    // wait_for with a predicate returns true only once stopping_ is set, so each timeout runs one
    // pass. The lock is released during the pass so that Stop can set the flag.
    while (!wake_.wait_for(guard, std::chrono::milliseconds(quietMs_), [this] { return stopping_; })) {
        guard.unlock();
        DumpChanged(true);
        guard.lock();
    }
}

void TSimDumper::DumpChanged(bool quietOnly)
{
    const size_t count = simulator_.Count();
    // Scales added after the start count as changed from an empty store.
    dumped_.resize(count, 0);
    seen_.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        TSimScale& scale = simulator_.Scale(i);
        const uint64_t version = scale.Store().Version();
        // Example: dumped at 5, a transfer moves the store to 9 and then 12. One look sees 12
        // where 9 was seen and skips it. The next sees 12 again and dumps.
        const bool settled = !quietOnly || version == seen_[i];
        seen_[i] = version;
        if (version == dumped_[i] || !settled) continue;
        DumpScale(scale, dir_, log_);
        dumped_[i] = version;
    }
}

}  // namespace scalink::sim
