#include "support/thread_cache.h"

#include <pthread.h>

#include <new>
#include <utility>
#include <vector>

namespace scalink::thread_cache_detail {

namespace {

using TOwned = std::vector<std::pair<void*, void (*)(void*)>>;

void FreeAll(void* list)
{
    auto* owned = static_cast<TOwned*>(list);
    for (auto it = owned->rbegin(); it != owned->rend(); ++it) it->second(it->first);
    delete owned;
}

pthread_key_t OwnedKey()
{
    // Made once per load of the library. winpthreads, linked into the DLL, runs FreeAll when a thread
    // that holds objects ends (on the heap, untouched by the freeing of the emulated TLS block); the
    // key goes with the DLL when it is unloaded.
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (pthread_key_create(&made, &FreeAll) != 0) throw std::bad_alloc();
        return made;
    }();
    return key;
}

}  // namespace

void FreeWhenThreadEnds(void* Object, void (*Delete)(void*))
{
    const pthread_key_t key = OwnedKey();
    auto* owned = static_cast<TOwned*>(pthread_getspecific(key));
    if (!owned) {
        auto made = std::make_unique<TOwned>();
        if (pthread_setspecific(key, made.get()) != 0) throw std::bad_alloc();
        owned = made.release();
    }
    owned->emplace_back(Object, Delete);
}

}  // namespace scalink::thread_cache_detail
