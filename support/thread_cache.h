// Scratch objects kept per thread (buffers, lookup tables) and freed when the thread ends.
//
// Not a plain `thread_local T`: the Windows build keeps thread_local variables in emulated TLS
// blocks that are freed when a thread ends *before* the destructors of those variables run, so a
// thread_local vector's destructor reads its pointers from freed memory (memory another thread may
// already have reused: a crash, typically while the host exits). Here only a pointer is
// thread_local (no destructor); the object lives on the heap and the platform's file frees it when
// the thread ends (a winpthreads key on Windows, a thread_local owner with glibc).
#pragma once

#include <memory>

namespace scalink {

namespace thread_cache_detail {

// Delete(Object) runs when the calling thread ends. Throws std::bad_alloc (Object not taken then).
void FreeWhenThreadEnds(void* Object, void (*Delete)(void*));

}  // namespace thread_cache_detail

// The calling thread's T, made on first use. Tag tells apart caches of the same type.
template <class T, class Tag = T>
T& ThreadCache()
{
    thread_local T* cache = nullptr;
    if (!cache) {
        auto made = std::make_unique<T>();
        thread_cache_detail::FreeWhenThreadEnds(made.get(), [](void* object) { delete static_cast<T*>(object); });
        cache = made.release();
    }
    return *cache;
}

}  // namespace scalink
