#include "config_override.h"

#include "cli_command.h"
#include "ini_values.h"

#include <scalink/scalink.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace scalink::cli {

namespace {

namespace fs = std::filesystem;

// The library's names: the variable that names its configuration file, and the file in the current
// folder that comes before any other (and selects TCP).
constexpr const char* kConfigVariable = "SCALINK_CONFIG";
constexpr const char* kTcpConfigFile = "./TcpConfig.ini";

struct ConfigOptions {
    std::optional<std::string> File;
    std::optional<int> TimeOutMs;
    std::optional<int> Tries;
};

// The temporary file of merged values; removed when the tool ends, the library having read it.
struct TemporaryConfig {
    std::string Path;
    ~TemporaryConfig()
    {
        if (!Path.empty()) ::unlink(Path.c_str());
    }
};
TemporaryConfig& Temporary()
{
    static TemporaryConfig file;
    return file;
}

// The file the library reads when nothing overrides it: SCALINK_CONFIG, else libscalink.ini beside
// the library (found through one of its exports).
fs::path LibraryConfigFile()
{
    const char* named = std::getenv(kConfigVariable);
    if (named && *named) return named;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&SDK_Initialize), &info) == 0 || !info.dli_fname) return {};
    return fs::absolute(info.dli_fname).parent_path() / "libscalink.ini";
}

std::string ReadWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The base file with the identity values in front of it: the library takes the first value of a key.
// The dummy section keeps keys the base file has before its first section out of [System].
std::string MergedConfig(const ConfigOptions& values, const fs::path& base)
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

std::string WriteTemporary(const std::string& text)
{
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/scalink-config-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) Fail(std::string("cannot write a temporary configuration file: ") + std::strerror(errno));
    Temporary().Path = name;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) Fail(std::string("cannot write a temporary configuration file: ") + std::strerror(errno));
    return name;
}

void Apply(const ConfigOptions& values)
{
    if (!values.File && !values.TimeOutMs && !values.Tries) return;
    std::error_code error;
    if (fs::is_regular_file(kTcpConfigFile, error)) {
        std::cerr << "scalink: warning: " << kTcpConfigFile
                  << " in the current folder takes precedence; --config, --timeout and --tries have no effect\n";
        return;
    }
    if (values.File && !fs::is_regular_file(*values.File, error)) Fail("no such configuration file: " + *values.File);
    std::string config = values.File ? fs::absolute(*values.File).string() : "";
    if (values.TimeOutMs || values.Tries)
        config = WriteTemporary(MergedConfig(values, values.File ? fs::path(*values.File) : LibraryConfigFile()));
    ::setenv(kConfigVariable, config.c_str(), 1);
}

}  // namespace

void AddConfigOptions(CLI::App& tool)
{
    auto values = std::make_shared<ConfigOptions>();
    tool.add_option("--config", values->File,
                    "configuration file read instead of libscalink.ini (as SCALINK_CONFIG; ./TcpConfig.ini still wins)")
        ->type_name("FILE");
    tool.add_option("--timeout", values->TimeOutMs, "ms the identity request waits for a scale (GetDeviceTimeOut)")
        ->type_name("MS")
        ->check(CLI::Range(0, 3600000));
    tool.add_option("--tries", values->Tries, "identity requests before a scale counts as absent (GetDeviceTryCount)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    tool.parse_complete_callback([values] { Apply(*values); });
}

IdentityWait IdentityWaitInForce()
{
    IdentityWait wait;
    std::error_code error;
    fs::path file = LibraryConfigFile();
    if (fs::is_regular_file(kTcpConfigFile, error)) {
        file = kTcpConfigFile;
        wait.Tries = 2;  // the library's default when it reads ./TcpConfig.ini
    }
    const IniValues ini = IniValues::Read(file);
    wait.TimeOutMs = ini.Int("System", "GetDeviceTimeOut").value_or(wait.TimeOutMs);
    wait.Tries = ini.Int("System", "GetDeviceTryCount").value_or(wait.Tries);
    return wait;
}

}  // namespace scalink::cli
