#include "items/shared_records.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace scalink {
namespace {

// Every TSharedRecords some task still holds. Made on first use and freed by the library's unload,
// once every task is joined; not a static object, whose destructor could run at process exit while
// a task thread still joins.
struct TRegistry {
    std::vector<std::weak_ptr<TSharedRecords>> Entries;
};

std::mutex gRegistryLock;  // trivially destroyed: safe to take at any point of process exit
TRegistry* gRegistry = nullptr;

}  // namespace

TSharedRecords::TSharedRecords(const TMyBytes& File, std::string Settings, size_t Count, size_t RecordSize)
    : FFile(File),
      FSettings(std::move(Settings)),
      FCount(Count),
      FRecordSize(RecordSize),
      FStates(new std::atomic<uint8_t>[Count])
{
    for (size_t i = 0; i < Count; ++i) FStates[i].store(kEmpty, std::memory_order_relaxed);
}

TSharedRecords::~TSharedRecords() { delete[] FSlots.load(std::memory_order_relaxed); }

bool TSharedRecords::SameAs(const TMyBytes& File, const std::string& Settings, size_t Count, size_t RecordSize) const
{
    return FCount == Count && FRecordSize == RecordSize && FSettings == Settings && FFile == File;
}

std::shared_ptr<TSharedRecords> TSharedRecords::Join(const TMyBytes& File, const std::string& Settings, size_t Count,
                                                     size_t RecordSize)
{
    std::lock_guard lock(gRegistryLock);
    if (!gRegistry) gRegistry = new TRegistry;
    TRegistry& registry = *gRegistry;
    std::erase_if(registry.Entries, [](const std::weak_ptr<TSharedRecords>& entry) { return entry.expired(); });
    for (const std::weak_ptr<TSharedRecords>& entry : registry.Entries) {
        std::shared_ptr<TSharedRecords> records = entry.lock();
        if (!records || !records->SameAs(File, Settings, Count, RecordSize)) continue;
        // A second task: from now on stored records are read. The memory is left untouched until
        // a record is stored in it.
        if (!records->Slots()) records->FSlots.store(new uint8_t[Count * RecordSize], std::memory_order_release);
        return records;
    }
    auto records = std::make_shared<TSharedRecords>(File, Settings, Count, RecordSize);
    registry.Entries.push_back(records);
    return records;
}

void TSharedRecords::FreeRegistry()
{
    std::lock_guard lock(gRegistryLock);
    delete gRegistry;
    gRegistry = nullptr;
}

bool TSharedRecords::Fetch(size_t Index, uint8_t* Out) const
{
    if (Index >= FCount || FStates[Index].load(std::memory_order_acquire) != kReady) return false;
    std::memcpy(Out, Slots() + Index * FRecordSize, FRecordSize);
    return true;
}

void TSharedRecords::Store(size_t Index, const uint8_t* Record)
{
    uint8_t* slots = Slots();
    if (!slots || Index >= FCount || FStates[Index].load(std::memory_order_relaxed) != kEmpty) return;
    // One task writes a record; a task that loses the race has the same bytes and keeps them.
    uint8_t expected = kEmpty;
    if (!FStates[Index].compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) return;
    std::memcpy(slots + Index * FRecordSize, Record, FRecordSize);
    FStates[Index].store(kReady, std::memory_order_release);
}

}  // namespace scalink
