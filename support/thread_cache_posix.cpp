#include "support/thread_cache.h"

#include <utility>
#include <vector>

namespace scalink::thread_cache_detail {

void FreeWhenThreadEnds(void* Object, void (*Delete)(void*))
{
    // glibc runs thread_local destructors while the thread's storage is intact, and keeps the
    // library loaded until they have run: a thread_local owner is safe here.
    struct TOwned {
        std::vector<std::pair<void*, void (*)(void*)>> Objects;
        ~TOwned()
        {
            for (auto it = Objects.rbegin(); it != Objects.rend(); ++it) it->second(it->first);
        }
    };
    thread_local TOwned owned;
    owned.Objects.emplace_back(Object, Delete);
}

}  // namespace scalink::thread_cache_detail
