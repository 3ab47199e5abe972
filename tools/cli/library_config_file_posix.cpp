/*
 * Asks dladdr for the shared object that holds SDK_Initialize and names libscalink.ini in its
 * folder. The path is empty when dladdr finds no file.
 */
#include "library_config_file.h"

#include <scalink/scalink.h>

#include <dlfcn.h>

namespace scalink::cli {

std::filesystem::path LibraryConfigBesideLibrary()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&SDK_Initialize), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::absolute(info.dli_fname).parent_path() / "libscalink.ini";
}

}  // namespace scalink::cli
