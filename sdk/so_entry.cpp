// Load and unload hooks of libscalink.so. The internals are linked statically into tests and tools,
// which call the same lifecycle functions themselves.
#include "sdk/library_lifecycle.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad()
{
    try {
        scalink::LibraryLoad();
    } catch (...) {
    }
}

__attribute__((destructor)) void OnLibraryUnload()
{
    try {
        scalink::LibraryUnload();
    } catch (...) {
    }
}

}  // namespace
