// The scale's protocol side: one handler per command. Every item adds the handlers of its commands
// from its own file with SCALESIM_HANDLER; a test may override a command on one scale.
#pragma once

#include "protocol/sttp_frame.h"
#include "support/my_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace scalink::sim {

class TSimScale;

// One request as the handler sees it.
struct TSimRequest {
    TMyBytes Frame;
    TSttpHeadInfo Head;
    TMyBytes Data;  // the frame's data part
    bool Tcp = false;
    std::string PeerAddr;
    uint16_t PeerPort = 0;
};

// Returns the answer frames (none: the scale stays silent).
using TSimHandler = std::function<std::vector<TMyBytes>(TSimScale& scale, const TSimRequest& request)>;

class TSimHandlerTable {
public:
    // The table shared by every scale, filled by SCALESIM_HANDLER at start-up.
    static TSimHandlerTable& Global();

    // Before Freeze only (std::logic_error after it).
    void Register(uint16_t cmd, TSimHandler handler);
    void Remove(uint16_t cmd);
    // Fixes the table: the first scale to start calls it, so that every request's look-up needs
    // neither a lock nor a copy of the handler.
    void Freeze();
    // The handler, or null; valid for as long as the table once it is frozen.
    const TSimHandler* Find(uint16_t cmd) const;
    std::vector<uint16_t> Commands() const;

private:
    mutable std::mutex lock_;  // the table until it is frozen
    std::atomic<bool> frozen_{false};
    std::map<uint16_t, TSimHandler> handlers_;
};

struct TSimHandlerRegistrar {
    TSimHandlerRegistrar(uint16_t cmd, TSimHandler handler)
    {
        TSimHandlerTable::Global().Register(cmd, std::move(handler));
    }
};

// The 20-byte answer to the record-count request holds ten big-endian counts; each item says at
// which byte offset the count of its data kind goes (SCALESIM_COUNT_SLOT(0, 0) for PLUs).
class TSimCountSlots {
public:
    static TSimCountSlots& Global();
    void Register(size_t offset, int32_t kind);
    std::map<size_t, int32_t> Slots() const;

private:
    mutable std::mutex lock_;
    std::map<size_t, int32_t> slots_;
};

struct TSimCountSlotRegistrar {
    TSimCountSlotRegistrar(size_t offset, int32_t kind) { TSimCountSlots::Global().Register(offset, kind); }
};

}  // namespace scalink::sim

#define SCALESIM_CONCAT_INNER(a, b) a##b
#define SCALESIM_CONCAT(a, b) SCALESIM_CONCAT_INNER(a, b)
// At namespace scope in the file that implements the command: SCALESIM_HANDLER(0xD538, HandlePluDown);
#define SCALESIM_HANDLER(cmd, handler)                                                                   \
    static const ::scalink::sim::TSimHandlerRegistrar SCALESIM_CONCAT(scalesim_handler_, __LINE__)(cmd, \
                                                                                                  handler)
#define SCALESIM_COUNT_SLOT(offset, kind)                                                                   \
    static const ::scalink::sim::TSimCountSlotRegistrar SCALESIM_CONCAT(scalesim_count_slot_, __LINE__)( \
        offset, kind)
