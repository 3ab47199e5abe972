#include "config_override.h"

#include "cli_command.h"
#include "protocol/timeout_params.h"

#include <scalink/scalink.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace scalink::cli {

namespace {

// Set in the second run: the temporary file to remove, or empty when --config alone was given.
constexpr const char* kAppliedVar = "SCALINK_CLI_CONFIG_APPLIED";

// The file the library would read when nothing overrides it: SCALINK_CONFIG, else the INI beside
// libscalink.so (found through one of its exports).
std::filesystem::path DefaultConfigFile()
{
    const char* named = std::getenv(kConfigEnvVar);
    if (named && *named) return named;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&SDK_Initialize), &info) == 0 || !info.dli_fname) return {};
    return IniPathForModule(std::filesystem::absolute(info.dli_fname));
}

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The base file with the identity values in front of it: the library takes the first value of a key.
// The dummy section keeps keys the base file has before its first section out of [System].
std::string MergedConfig(const ConfigOverride& values, const std::filesystem::path& base)
{
    std::string text = "[System]\n";
    if (values.TimeOutMs) text += "GetDeviceTimeOut=" + std::to_string(*values.TimeOutMs) + "\n";
    if (values.Tries) text += "GetDeviceTryCount=" + std::to_string(*values.Tries) + "\n";
    text += "[scalink-cli]\n";
    if (!base.empty()) text += ReadWhole(base);
    return text;
}

[[noreturn]] void Fail(const std::string& message)
{
    std::cerr << "scalink: " << message << "\n";
    std::exit(kExitUsage);
}

void Apply(const ConfigOverride& values, char** argv)
{
    if (!values.File && !values.TimeOutMs && !values.Tries) return;
    if (std::getenv(kAppliedVar)) return;  // this is the second run
    std::error_code error;
    if (std::filesystem::is_regular_file(kTcpConfigFile, error)) {
        std::cerr << "scalink: warning: " << kTcpConfigFile
                  << " in the current folder takes precedence; --config, --timeout and --tries have no effect\n";
        return;
    }
    if (values.File && !std::filesystem::is_regular_file(*values.File, error))
        Fail("no such configuration file: " + *values.File);

    std::string temporary;
    std::string config = values.File ? std::filesystem::absolute(*values.File).string() : "";
    if (values.TimeOutMs || values.Tries) {
        const std::string merged = MergedConfig(values, values.File ? std::filesystem::path(*values.File) : DefaultConfigFile());
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/scalink-config-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0 || ::write(fd, merged.data(), merged.size()) != static_cast<ssize_t>(merged.size())) {
            if (fd >= 0) {
                ::close(fd);
                ::unlink(name.c_str());
            }
            Fail(std::string("cannot write a temporary configuration file: ") + std::strerror(errno));
        }
        ::close(fd);
        temporary = config = name;
    }
    ::setenv(kConfigEnvVar, config.c_str(), 1);
    ::setenv(kAppliedVar, temporary.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    Fail(std::string("cannot run itself again to apply the configuration: ") + std::strerror(errno));
}

}  // namespace

void AddConfigOptions(CLI::App& tool, int, char** argv)
{
    auto values = std::make_shared<ConfigOverride>();
    tool.add_option("--config", values->File,
                    "configuration file read instead of libscalink.ini (as SCALINK_CONFIG; ./TcpConfig.ini still wins)")
        ->type_name("FILE");
    tool.add_option("--timeout", values->TimeOutMs, "ms the identity request waits for a scale (GetDeviceTimeOut)")
        ->type_name("MS")
        ->check(CLI::Range(0, 3600000));
    tool.add_option("--tries", values->Tries, "identity requests before a scale counts as absent (GetDeviceTryCount)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    tool.parse_complete_callback([values, argv] { Apply(*values, argv); });
}

void CleanUpConfigOverride()
{
    const char* applied = std::getenv(kAppliedVar);
    if (applied && *applied) ::unlink(applied);
}

}  // namespace scalink::cli
