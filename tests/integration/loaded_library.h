// The shared library as a host loads it: a copy in a folder of the test's own, with a configuration
// of short time-outs beside it.
#pragma once

#ifdef SCALINK_SHARED_LIBRARY_FILE

#include <scalink/scalink.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

namespace scalink::test {

class LoadedLibrary {
public:
    static constexpr const char* kShortTimeOuts =
        "[System]\nSyncTimeOut=300\nSyncTryCount=2\nGetDeviceTimeOut=200\nGetDeviceTryCount=2\n";

    // The library's INI beside the copy holds config.
    explicit LoadedLibrary(const std::filesystem::path& dir, const std::string& config = kShortTimeOuts)
    {
#ifdef _WIN32
        const auto copy = dir / "scalink.dll";
        const auto ini = dir / "scalink.ini";
#else
        const auto copy = dir / "libscalink.so";
        const auto ini = dir / "libscalink.ini";
#endif
        if (!std::filesystem::exists(copy)) std::filesystem::copy_file(SCALINK_SHARED_LIBRARY_FILE, copy);
        std::ofstream(ini, std::ios::binary) << config;
#ifdef _WIN32
        handle_ = LoadLibraryW(copy.c_str());
        if (!handle_) error_ = "LoadLibraryW failed, error " + std::to_string(GetLastError());
#else
        handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) error_ = dlerror();
#endif
        if (!handle_) return;
        ExecTask = reinterpret_cast<decltype(ExecTask)>(Symbol("SDK_ExecTask"));
        ExecPort = reinterpret_cast<decltype(ExecPort)>(Symbol("SDK_ExecPort"));
        path_ = copy;
    }
    ~LoadedLibrary() { Unload(); }
    bool Loaded() const { return handle_ && ExecTask && ExecPort; }
    // Why the library did not load.
    const std::string& Error() const { return error_; }
    bool StillMapped() const
    {
#ifdef _WIN32
        return GetModuleHandleW(path_.c_str()) != nullptr;
#else
        void* again = dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (again) dlclose(again);
        return again != nullptr;
#endif
    }
    void Unload()
    {
#ifdef _WIN32
        if (handle_) FreeLibrary(handle_);
#else
        if (handle_) dlclose(handle_);
#endif
        handle_ = nullptr;
    }

    // The library's SDK_Finalize: stops and awaits its tasks and lets go of its pin on Windows.
    void Finalize() const
    {
        if (auto finalize = reinterpret_cast<void(SDK_CALL*)()>(Symbol("SDK_Finalize"))) finalize();
    }

    // A task on the scale at Addr:Port: through ExecTask on port 7001, the export most hosts call.
    SDK_TASK Exec(uint32_t Addr, uint16_t Port, int32_t ProcType, int32_t DataType, const char16_t* FileName,
                  TSDKOnProgressEvent OnProgress, void* UserData) const
    {
        if (Port == 7001) return ExecTask(Addr, ProcType, DataType, FileName, OnProgress, UserData);
        return ExecPort(Addr, ProcType, DataType, FileName, OnProgress, UserData, Port);
    }

    // An export by name, or null.
    void* Symbol(const char* name) const
    {
#ifdef _WIN32
        return reinterpret_cast<void*>(GetProcAddress(handle_, name));
#else
        return dlsym(handle_, name);
#endif
    }

    SDK_TASK(SDK_CALL* ExecTask)(uint32_t, int32_t, int32_t, const char16_t*, TSDKOnProgressEvent, void*) = nullptr;
    SDK_TASK(SDK_CALL* ExecPort)(uint32_t, int32_t, int32_t, const char16_t*, TSDKOnProgressEvent, void*, int32_t) = nullptr;

private:
#ifdef _WIN32
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace scalink::test

#endif
