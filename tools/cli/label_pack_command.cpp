// scalink label pack FILE [-o OUT]: the packed label file (the definition with its label format and
// background picture), made by SDK_ExecExportFileName in place, or in a copy written to OUT.
#include "label_pack_command.h"

#include "cli_command.h"
#include "existing_file.h"
#include "library_file_calls.h"
#include "packed_label_parts.h"
#include "utf8_path.h"

#include <scalink/scalink.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace scalink::cli {
namespace {

namespace fs = std::filesystem;

// Filled by CLI11 while parsing and read by the callback. AddLabelPack holds it in a shared_ptr so
// it outlives that function for the callback's sake.
struct LabelPackOptions {
    std::string file;
    std::string output;
};

int RunLabelPack(const LabelPackOptions& options)
{
    // With no -o the export rewrites FILE itself. With -o, FILE is first copied to OUTPUT and only
    // the copy is rewritten.
    fs::path target = PathOf(options.file);
    std::error_code error;
    if (!options.output.empty()) {
        target = PathOf(options.output);
        // An error making the folders is overwritten by copy_file, which reuses the same error
        // code. A missing folder therefore shows up as the copy failing.
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
        fs::copy_file(PathOf(options.file), target, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::cerr << "scalink: cannot write " << Utf8Of(target) << ": " << error.message() << "\n";
            return kExitFailed;
        }
    }
    // The export's result is only kept here. The file is read and reported on anyway, so that a
    // partly packed file still lists the parts it got.
    const bool complete = ExportLabelFile(Utf8Of(target)) != 0;
    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // No parts means the file did not come out in packed form at all. That is reported as a
    // failure before anything is printed.
    const auto parts = PackedLabelParts(bytes);
    if (!parts) {
        std::cerr << "scalink: " << Utf8Of(target) << " could not be packed\n";
        return kExitFailed;
    }
    // The names follow the parts' order in a packed file: definition, then label format, then
    // background picture.
    static const char* const kNames[] = {"label definition", "label format", "background picture"};
    std::cout << "packed " << Utf8Of(target) << ":";
    for (size_t i = 0; i < parts->size(); ++i)
        std::cout << (i ? "," : "") << " " << kNames[i] << " " << (*parts)[i].size() << " bytes";
    std::cout << "\n";
    // The parts are printed before this check, so a user whose format or background was not made
    // still sees the sizes of the parts that were.
    if (!complete) {
        std::cerr << "scalink: the label format or the background picture could not be made (no element rows, or "
                     "a label too large for a picture) and is missing from the packed file\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void AddLabelPack(CLI::App& label)
{
    auto options = std::make_shared<LabelPackOptions>();
    CLI::App* pack = label.add_subcommand(
        "pack", "Rewrite a label definition file as a packed label file (definition, label format, background)");
    pack->add_option("file", options->file, "label definition file (packed in place unless -o is given)")
        ->required()
        ->check(ExistingFile());
    pack->add_option("-o,--output", options->output, "write the packed file here and leave FILE as it is");
    // The callback stores the status in ExitStatus, which main returns after parsing.
    pack->callback([options] { ExitStatus() = RunLabelPack(*options); });
}

}  // namespace scalink::cli
