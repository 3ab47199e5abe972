/*
 * Keeps the simulated scale's records as byte vectors under a kind and a key. Every member takes
 * lock_, so concurrent handlers see each operation whole. Writers raise version_ for Version
 * readers, and each calls Changed on its own conditions. At keeps a read cursor, read_, so that
 * sequential position reads step on from the previous one.
 */
#include "tools/scalesim/record_store.h"

#include <iterator>

namespace scalink::sim {

void TSimRecordStore::Put(int32_t kind, uint32_t key, TMyBytes record)
{
    std::lock_guard guard(lock_);
    // insert_or_assign reports true only for a new key, so Changed runs on additions, while a
    // replacement still raises version_.
    if (kinds_[kind].insert_or_assign(key, std::move(record)).second) Changed();
    ++version_;
}

void TSimRecordStore::PutCopy(int32_t kind, uint32_t key, const uint8_t* data, size_t size)
{
    std::lock_guard guard(lock_);
    // try_emplace leaves an existing record in place, and assign then overwrites it directly.
    const auto [at, added] = kinds_[kind].try_emplace(key);
    if (added) Changed();
    at->second.assign(data, data + size);
    ++version_;
}

void TSimRecordStore::Modify(int32_t kind, uint32_t key, const std::function<bool(TMyBytes& record)>& change)
{
    std::lock_guard guard(lock_);
    Changed();
    TRecords& records = kinds_[kind];
    // Indexing creates an empty record for a missing key; change returning false removes it, and
    // an emptied kind is dropped.
    if (!change(records[key])) records.erase(key);
    if (records.empty()) kinds_.erase(kind);
}

std::optional<TMyBytes> TSimRecordStore::Get(int32_t kind, uint32_t key) const
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    if (k == kinds_.end()) return std::nullopt;
    const auto r = k->second.find(key);
    if (r == k->second.end()) return std::nullopt;
    return r->second;
}

bool TSimRecordStore::View(int32_t kind, uint32_t key, const std::function<void(const TMyBytes& record)>& look) const
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    if (k == kinds_.end()) return false;
    const auto r = k->second.find(key);
    if (r == k->second.end()) return false;
    look(r->second);
    return true;
}

bool TSimRecordStore::Erase(int32_t kind, uint32_t key)
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    // A missing kind or key returns false without calling Changed or raising version_.
    if (k == kinds_.end() || k->second.erase(key) == 0) return false;
    Changed();
    if (k->second.empty()) kinds_.erase(k);
    ++version_;
    return true;
}

void TSimRecordStore::Clear(int32_t kind)
{
    std::lock_guard guard(lock_);
    Changed();
    if (kinds_.erase(kind) > 0) ++version_;
}

void TSimRecordStore::ClearAll()
{
    std::lock_guard guard(lock_);
    Changed();
    if (!kinds_.empty()) ++version_;
    kinds_.clear();
}

size_t TSimRecordStore::Count(int32_t kind) const
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    return k == kinds_.end() ? 0 : k->second.size();
}

TSimRecordStore::TRecords TSimRecordStore::Records(int32_t kind) const
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    return k == kinds_.end() ? TRecords{} : k->second;
}

std::optional<TMyBytes> TSimRecordStore::At(int32_t kind, size_t position) const
{
    std::lock_guard guard(lock_);
    const auto k = kinds_.find(kind);
    if (k == kinds_.end() || position >= k->second.size()) return std::nullopt;
    // An upload asks for position 0, 1, 2, ...: step on from the last one instead of from the first.
    auto at = k->second.cbegin();
    size_t from = 0;
    // The cursor is reused only for the same kind at a position not before it; otherwise the walk
    // starts at the first record. Reading 0, 1, 2 therefore moves one step each time.
    if (read_.Valid && read_.Kind == kind && read_.Position <= position) {
        at = read_.At;
        from = read_.Position;
    }
    at = std::next(at, static_cast<std::ptrdiff_t>(position - from));
    read_ = {true, kind, position, at};
    return at->second;
}

std::vector<int32_t> TSimRecordStore::Kinds() const
{
    std::lock_guard guard(lock_);
    std::vector<int32_t> result;
    for (const auto& [kind, records] : kinds_)
        if (!records.empty()) result.push_back(kind);
    return result;
}

uint64_t TSimRecordStore::Version() const
{
    std::lock_guard guard(lock_);
    return version_;
}

}  // namespace scalink::sim
