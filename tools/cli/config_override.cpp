#include "config_override.h"

#include "cli_command.h"
#include "environment_value.h"
#include "ini_values.h"
#include "library_config_file.h"
#include "temp_files.h"
#include "utf8_path.h"

#include <cstdlib>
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
    fs::path Path;
    ~TemporaryConfig()
    {
        std::error_code ignored;
        if (!Path.empty()) fs::remove(Path, ignored);
    }
};
TemporaryConfig& Temporary()
{
    static TemporaryConfig file;
    return file;
}

// The file the library reads when nothing overrides it: SCALINK_CONFIG, else its own file beside it.
fs::path LibraryConfigFile()
{
    const auto named = EnvironmentValue(kConfigVariable);
    if (named && !named->empty()) return PathOf(*named);
    return LibraryConfigBesideLibrary();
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
    const fs::path name = CreateUniqueTempFile("scalink-config-", "");
    if (name.empty()) Fail("cannot create a temporary configuration file");
    Temporary().Path = name;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) Fail("cannot write the temporary configuration file " + Utf8Of(name));
    return Utf8Of(name);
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
    if (values.File && !fs::is_regular_file(PathOf(*values.File), error))
        Fail("no such configuration file: " + *values.File);
    std::string config = values.File ? Utf8Of(fs::absolute(PathOf(*values.File))) : "";
    if (values.TimeOutMs || values.Tries)
        config = WriteTemporary(MergedConfig(values, values.File ? PathOf(*values.File) : LibraryConfigFile()));
    if (!SetEnvironmentValue(kConfigVariable, config)) Fail(std::string("cannot set ") + kConfigVariable);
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
