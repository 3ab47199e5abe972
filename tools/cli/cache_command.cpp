// scalink cache TYPE IN OUT: the bytes a download of IN would send, written to OUT without a scale
// (the data cache; PLUs: IN is a UTF-8 PLU file).
#include "cli_command.h"
#include "data_type_names.h"
#include "library_file_calls.h"

#include <scalink/scalink.h>

#include <iostream>
#include <memory>
#include <string>

namespace scalink::cli {
namespace {

struct CacheOptions {
    std::string DataTypeText;
    std::string In;
    std::string Out;
};

int RunCache(const CacheOptions& options)
{
    const auto dataType = ParseDataType(options.DataTypeText);
    if (!dataType) {
        std::cerr << "scalink: unknown data type: " << options.DataTypeText << "\n";
        return kExitUsage;
    }
    if (MakeDataCache(options.In, options.Out, *dataType) != 1) {
        std::cerr << "scalink: no data cache made: the data type has none, " << options.In
                  << " cannot be read, or " << options.Out << " cannot be written\n";
        return kExitFailed;
    }
    std::cout << "wrote " << options.Out << "\n";
    return kExitOk;
}

void AddCache(CLI::App& tool)
{
    auto options = std::make_shared<CacheOptions>();
    CLI::App* command = tool.add_subcommand("cache", "Write the data a download of IN would send to OUT, without a scale");
    command->add_option("type", options->DataTypeText, "data type: plu, hotkey, ... or its number")->required();
    command->add_option("in", options->In, "import file (UTF-8)")->required();
    command->add_option("out", options->Out, "data cache file (created with its folders, replaced)")->required();
    command->callback([options] { ExitStatus() = RunCache(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(40, AddCache);

}  // namespace scalink::cli
