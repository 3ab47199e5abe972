// The shared library as a host loads it: a copy in a folder of the test's own, with a configuration
// of short time-outs beside it.
#pragma once

#ifdef SCALINK_SHARED_LIBRARY_FILE

#include <scalink/scalink.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace scalink::test {

class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::filesystem::path& dir)
    {
        const auto copy = dir / "libscalink.so";
        if (!std::filesystem::exists(copy)) std::filesystem::copy_file(SCALINK_SHARED_LIBRARY_FILE, copy);
        std::ofstream(dir / "libscalink.ini")
            << "[System]\nSyncTimeOut=300\nSyncTryCount=2\nGetDeviceTimeOut=200\nGetDeviceTryCount=2\n";
        handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) return;
        ExecTask = reinterpret_cast<decltype(ExecTask)>(dlsym(handle_, "SDK_ExecTask"));
        path_ = copy;
    }
    ~LoadedLibrary() { Unload(); }
    bool Loaded() const { return handle_ && ExecTask; }
    bool StillMapped() const
    {
        void* again = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (again) dlclose(again);
        return again != nullptr;
    }
    void Unload()
    {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
    }

    SDK_TASK (*ExecTask)(uint32_t, int32_t, int32_t, const char16_t*, TSDKOnProgressEvent, void*) = nullptr;

private:
    void* handle_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace scalink::test

#endif
