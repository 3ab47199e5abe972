// Records encoded once for every task of the process that sends the same import file the same way.
//
// A fleet push sends one file to many scales at once, one task each; every task would otherwise
// encode every row again. Tasks whose file bytes and encoding settings are equal join one
// TSharedRecords: a task that encodes a row stores the encoded bytes, and the others copy them
// instead of encoding the row again. Nobody ever waits for anybody: a row not stored yet is encoded
// by the task that needs it (a host may hold a task in its callback for as long as it likes).
#pragma once

#include "support/my_types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TSharedRecords {
public:
    // The records of every running task that encodes File under Settings (which must name all that
    // a record's bytes depend on besides its row): joined when one exists, else made. Count records
    // of RecordSize bytes each.
    static std::shared_ptr<TSharedRecords> Join(const TMyBytes& File, const std::string& Settings, size_t Count,
                                                size_t RecordSize);

    // Frees the list of running entries; for the library's unload, when no task runs any more.
    static void FreeRegistry();

    TSharedRecords(const TMyBytes& File, std::string Settings, size_t Count, size_t RecordSize);
    ~TSharedRecords();
    TSharedRecords(const TSharedRecords&) = delete;
    TSharedRecords& operator=(const TSharedRecords&) = delete;

    // Copies record Index into Out (RecordSize bytes) when a task has stored it.
    bool Fetch(size_t Index, uint8_t* Out) const;
    // Keeps record Index for the other tasks, unless it is kept already or no other task has joined
    // (a lone task's records are never read).
    void Store(size_t Index, const uint8_t* Record);

    size_t RecordSize() const { return FRecordSize; }

private:
    enum : uint8_t { kEmpty, kWriting, kReady };

    bool SameAs(const TMyBytes& File, const std::string& Settings, size_t Count, size_t RecordSize) const;
    // The record memory, made when a second task joins; null before.
    uint8_t* Slots() const { return FSlots.load(std::memory_order_acquire); }

    const TMyBytes FFile;
    const std::string FSettings;
    const size_t FCount;
    const size_t FRecordSize;
    std::unique_ptr<std::atomic<uint8_t>[]> FStates;
    std::atomic<uint8_t*> FSlots{nullptr};
};

}  // namespace scalink
