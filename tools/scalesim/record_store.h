// What a scale keeps: per data kind (the data-type code of the items), records by key.
#pragma once

#include "support/my_types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace scalink::sim {

class TSimRecordStore {
public:
    using TRecords = std::map<uint32_t, TMyBytes>;

    void Put(int32_t kind, uint32_t key, TMyBytes record);
    // Put of a copy of size bytes at data, written into the record already kept under the key when
    // there is one (no allocation for a record pushed again).
    void PutCopy(int32_t kind, uint32_t key, const uint8_t* data, size_t size);
    // Changes a record in place under the store's lock (a missing one starts empty; change may
    // erase it by returning false): files that arrive in chunks are not copied for every chunk.
    void Modify(int32_t kind, uint32_t key, const std::function<bool(TMyBytes& record)>& change);
    std::optional<TMyBytes> Get(int32_t kind, uint32_t key) const;
    // Calls look with the record under the store's lock, without a copy; false (look not called)
    // when there is none.
    bool View(int32_t kind, uint32_t key, const std::function<void(const TMyBytes& record)>& look) const;
    bool Erase(int32_t kind, uint32_t key);
    void Clear(int32_t kind);
    void ClearAll();
    size_t Count(int32_t kind) const;
    // A copy of one kind's records in key order.
    TRecords Records(int32_t kind) const;
    // The record at a position in key order (uploads ask for records by position).
    std::optional<TMyBytes> At(int32_t kind, size_t position) const;
    // The data kinds that hold at least one record, in code order.
    std::vector<int32_t> Kinds() const;
    // Grows with every change, so a watcher (the dump) can tell that something was stored or removed.
    uint64_t Version() const;

private:
    // Where the last read by position was: an upload reads position 0, 1, 2, ... one per request,
    // and each would otherwise step from the first record (quadratic in the table's size).
    struct TReadCursor {
        bool Valid = false;
        int32_t Kind = 0;
        size_t Position = 0;
        TRecords::const_iterator At;
    };
    // Records were added or removed: positions moved, and the cursor may point at a removed one.
    void Changed() { read_.Valid = false; }

    mutable std::mutex lock_;
    std::map<int32_t, TRecords> kinds_;
    uint64_t version_ = 0;
    mutable TReadCursor read_;
};

}  // namespace scalink::sim
