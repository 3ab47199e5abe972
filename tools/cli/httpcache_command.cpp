// scalink httpcache TYPE IN OUT | --stdout: what a scale keeps for IN's PLUs, hotkeys, notes or
// labels, built without a scale, for a web server (or anything else) to hand to scales.
#include "cli_command.h"
#include "data_type_names.h"
#include "library_file_calls.h"

#include <scalink/scalink.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scalink::cli {
namespace {

// Filled by CLI11 while the arguments are parsed, then read once by RunHttpCache.
struct HttpCacheOptions {
    std::string DataTypeText;
    std::string In;
    std::string Out;
    bool ToStdout = false;
};

// The data types this command accepts; any other parsed type is refused with a usage error.
constexpr int32_t kHttpCacheTypes[] = {SDK_DT_PLU,   SDK_DT_HOTKEY, SDK_DT_NOTE1,      SDK_DT_NOTE2,
                                       SDK_DT_NOTE3, SDK_DT_NOTE4,  SDK_DT_LABEL_CACHE};

std::optional<int32_t> ParseHttpCacheType(const std::string& text)
{
    // The combined label cache is no data type of the tasks, so it has its name only here.
    std::string lower = text;
    // ASCII-only lowering that does not depend on the locale; only "labels" is matched here, and
    // every other spelling goes to ParseDataType unchanged.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "labels") return SDK_DT_LABEL_CACHE;
    return ParseDataType(text);
}

// The host stream: a buffer that grows with each Write.
void SDK_CALL ClearBuffer(void* context)
{
    static_cast<std::vector<unsigned char>*>(context)->clear();
}
// Copies count bytes to the end of the vector behind context and reports all of them taken by
// returning count.
int32_t SDK_CALL AppendToBuffer(void* context, const void* data, int32_t count)
{
    auto* buffer = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer->insert(buffer->end(), bytes, bytes + count);
    return count;
}

int RunHttpCache(const HttpCacheOptions& options)
{
    const auto dataType = ParseHttpCacheType(options.DataTypeText);
    bool accepted = false;
    // A type that did not parse (nullopt) leaves accepted false, as does a parsed type outside
    // kHttpCacheTypes.
    for (const int32_t code : kHttpCacheTypes) accepted = accepted || (dataType && *dataType == code);
    if (!accepted) {
        std::cerr << "scalink: no HTTP cache for data type " << options.DataTypeText
                  << " (plu, hotkey, note1 to note4, labels)\n";
        return kExitUsage;
    }
    // True when both an output file and --stdout are given or when neither is: exactly one
    // destination is required.
    if (options.ToStdout == !options.Out.empty()) {
        std::cerr << "scalink: give either an output file or --stdout\n";
        return kExitUsage;
    }
    if (!options.ToStdout) {
        // Any result but 1 counts as failure; the message names both files since the result does
        // not say which side failed.
        if (MakeHttpCache(options.In, options.Out, *dataType) != 1) {
            std::cerr << "scalink: no HTTP cache made: " << options.In << " cannot be read or " << options.Out
                      << " cannot be written\n";
            return kExitFailed;
        }
        std::cout << "wrote " << options.Out << "\n";
        return kExitOk;
    }
    // The cache is built whole in memory first, so nothing reaches standard output when building
    // fails.
    std::vector<unsigned char> buffer;
    TSDKHostStream stream{&buffer, &ClearBuffer, &AppendToBuffer};
    if (StreamHttpCache(options.In, &stream, *dataType) != 1) {
        std::cerr << "scalink: no HTTP cache made: " << options.In << " cannot be read\n";
        return kExitFailed;
    }
    // The flush is checked too, since buffered stdio may report a write error only when it
    // flushes.
    if (std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size() || std::fflush(stdout) != 0) {
        std::cerr << "scalink: standard output cannot be written\n";
        return kExitFailed;
    }
    return kExitOk;
}

void AddHttpCache(CLI::App& tool)
{
    // Shared so the options outlive AddHttpCache: CLI11 writes into them while parsing and the
    // callback reads them later.
    auto options = std::make_shared<HttpCacheOptions>();
    CLI::App* command = tool.add_subcommand(
        "httpcache",
        "Write what a scale keeps for IN (PLUs, hotkeys, notes, labels) to OUT, without a scale");
    command->add_option("type", options->DataTypeText, "plu, hotkey, note1 to note4, labels, or the number")
        ->required();
    command
        ->add_option("in", options->In, "import file (UTF-8, UTF-16 with its mark, or the locale's charset)")
        ->required();
    command->add_option("out", options->Out, "cache file (created with its folders, replaced whole)");
    command->add_flag("--stdout", options->ToStdout, "write the cache to standard output instead of a file");
    // Runs after parsing and stores the command's result in ExitStatus().
    command->callback([options] { ExitStatus() = RunHttpCache(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(41, AddHttpCache);

}  // namespace scalink::cli
