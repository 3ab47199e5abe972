// The configuration file reader: time-outs, retry counts and the TCP port from an INI file of any
// content, read as "./TcpConfig.ini" and as the library's own INI file.
#include "protocol/timeout_params.h"
#include "support/stream.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace scalink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take file names; a per-process name keeps parallel jobs apart.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("scalink_fuzz_" + std::to_string(getpid()) + ".ini");
    static const std::filesystem::path missing = file.string() + ".missing";
    try {
        TMemoryStream(TMyBytes(data, data + size)).SaveToFile(file);
    } catch (...) {
        return 0;
    }
    (void)ReadTimeOutParams(file, missing);
    (void)ReadTimeOutParams(missing, file);
    (void)ReadTcpTransportPort(file);
    return 0;
}
