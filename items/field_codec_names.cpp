/*
 * Keeps one process-wide list of codec names, filled by TSDKCodecNameRegistrar objects and
 * searched in registration order under one mutex. Entries are looked up by function pointer or by
 * name, the first match wins, and none is ever removed.
 */
#include "items/field_codec_names.h"

#include <mutex>
#include <vector>

namespace scalink {
namespace {

struct CodecEntry {
    TSDKImportFun ImportFun;
    TSDKExportFun ExportFun;
    TSDKCodecName Name;
};

// Filled by registrars during static initialisation, read afterwards; the lock covers registrars
// of a library loaded later.
std::mutex& RegistryLock()
{
    // Function-local statics are built on first use, so a registrar running during another file's
    // static initialisation still finds them.
    static std::mutex lock;
    return lock;
}

std::vector<CodecEntry>& Registry()
{
    static std::vector<CodecEntry> entries;
    return entries;
}

template <class Match>
TSDKCodecName Find(bool isNull, Match match)
{
    // A null function gets an empty name without the lock being taken, so entries registered with
    // null functions, such as "number", are never found by function.
    if (isNull) return {};
    std::lock_guard lock(RegistryLock());
    for (const CodecEntry& entry : Registry()) {
        // The first entry registered for a function decides its name.
        if (match(entry)) return entry.Name;
    }
    return {"custom", ""};
}

}  // namespace

TSDKCodecName CodecNameOf(TSDKImportFun Fun)
{
    return Find(Fun == nullptr, [Fun](const CodecEntry& e) { return e.ImportFun == Fun; });
}

TSDKCodecName CodecNameOf(TSDKExportFun Fun)
{
    return Find(Fun == nullptr, [Fun](const CodecEntry& e) { return e.ExportFun == Fun; });
}

std::string CodecNotes(const std::string& Name)
{
    std::lock_guard lock(RegistryLock());
    for (const CodecEntry& entry : Registry()) {
        // As with functions, the first entry with this name supplies the notes.
        if (entry.Name.Name == Name) return entry.Name.Notes;
    }
    return {};
}

TSDKCodecNameRegistrar::TSDKCodecNameRegistrar(TSDKImportFun ImportFun, TSDKExportFun ExportFun,
                                               const char* Name, const char* Notes)
{
    std::lock_guard lock(RegistryLock());
    Registry().push_back({ImportFun, ExportFun, {Name, Notes}});
}

}  // namespace scalink
