/*
 * Keeps one process-wide list that pairs each import codec function with its ASCII and UTF-8
 * shortcuts. Registrar objects append entries under a mutex, and the two lookups scan the list
 * under the same mutex, taking the shortcut of the first entry whose function matches.
 */
#include "items/ascii_import.h"

#include <mutex>
#include <vector>

namespace scalink {
namespace {

// Filled by registrars during static initialisation, read when items build their field tables.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

struct TShortcuts {
    TSDKImportFun Fun;
    TSDKImportAsciiFun Ascii;
    TSDKImportUtf8Fun Utf8;
};

std::vector<TShortcuts>& Registry()
{
    // Function-local, so registrars in other files that run during static initialisation find it
    // already constructed.
    static std::vector<TShortcuts> entries;
    return entries;
}

template <class Pick>
auto Find(TSDKImportFun Fun, Pick pick) -> decltype(pick(TShortcuts{}))
{
    // A null function finds nothing, even if an entry was registered with a null function.
    if (Fun == nullptr) return nullptr;
    std::lock_guard lock(RegistryLock());
    for (const TShortcuts& entry : Registry()) {
        if (entry.Fun == Fun) return pick(entry);
    }
    return nullptr;
}

}  // namespace

TSDKImportAsciiFun AsciiImportOf(TSDKImportFun Fun)
{
    return Find(Fun, [](const TShortcuts& entry) { return entry.Ascii; });
}

TSDKImportUtf8Fun Utf8ImportOf(TSDKImportFun Fun)
{
    return Find(Fun, [](const TShortcuts& entry) { return entry.Utf8; });
}

TSDKAsciiImportRegistrar::TSDKAsciiImportRegistrar(TSDKImportFun Fun, TSDKImportAsciiFun AsciiFun,
                                                   TSDKImportUtf8Fun Utf8Fun)
{
    std::lock_guard lock(RegistryLock());
    Registry().push_back({Fun, AsciiFun, Utf8Fun});
}

}  // namespace scalink
