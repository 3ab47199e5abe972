/*
 * Holds the process-wide command-to-handler map and the count-slot map, each a function-local
 * static built on first use, so registrars running in any file's static initialisers can reach it.
 * Registering or removing a handler throws once Freeze has run, and after that Find reads the map
 * without locking.
 */
#include "tools/scalesim/handler_table.h"

#include <stdexcept>

namespace scalink::sim {

TSimHandlerTable& TSimHandlerTable::Global()
{
    static TSimHandlerTable table;
    return table;
}

void TSimHandlerTable::Register(uint16_t cmd, TSimHandler handler)
{
    std::lock_guard guard(lock_);
    if (frozen_) throw std::logic_error("scalesim: handlers are registered before the first scale starts");
    handlers_[cmd] = std::move(handler);
}

void TSimHandlerTable::Remove(uint16_t cmd)
{
    std::lock_guard guard(lock_);
    if (frozen_) throw std::logic_error("scalesim: handlers are removed before the first scale starts");
    handlers_.erase(cmd);
}

void TSimHandlerTable::Freeze()
{
    std::lock_guard guard(lock_);
    frozen_ = true;
}

const TSimHandler* TSimHandlerTable::Find(uint16_t cmd) const
{
    // Frozen, the map no longer changes: it is read without the lock.
    std::unique_lock guard(lock_, std::defer_lock);
    // Before Freeze, Find takes the lock because Register or Remove may still be changing the map.
    if (!frozen_) guard.lock();
    const auto it = handlers_.find(cmd);
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<uint16_t> TSimHandlerTable::Commands() const
{
    std::lock_guard guard(lock_);
    std::vector<uint16_t> result;
    for (const auto& entry : handlers_) result.push_back(entry.first);
    return result;
}

TSimCountSlots& TSimCountSlots::Global()
{
    static TSimCountSlots slots;
    return slots;
}

void TSimCountSlots::Register(size_t offset, int32_t kind)
{
    std::lock_guard guard(lock_);
    // A second registration at the same offset replaces the earlier kind.
    slots_[offset] = kind;
}

std::map<size_t, int32_t> TSimCountSlots::Slots() const
{
    std::lock_guard guard(lock_);
    return slots_;
}

}  // namespace scalink::sim
