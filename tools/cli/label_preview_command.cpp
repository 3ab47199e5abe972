// scalink label preview FILE -o PNG: the background picture a label definition file gives the scale.
// Label pictures are made inside the library and no export hands them out, so this one subcommand
// links the label drawing code of the library's internals (scalink_core) beside libscalink.so.
#include "cli_command.h"

#include "label/label_preview.h"
#include "label_pack_command.h"

#include <iostream>
#include <memory>
#include <string>

namespace scalink::cli {

namespace {

struct LabelPreviewOptions {
    std::string labelFile;
    std::string pngFile;
    bool asPainted = false;
};

int RunLabelPreview(const LabelPreviewOptions& options)
{
    TLabelPreviewOptions preview;
    preview.Monochrome = !options.asPainted;
    TLabelPreviewResult result;
    try {
        result = WriteLabelPreview(options.labelFile, options.pngFile, preview);
    } catch (const std::exception& e) {
        std::cerr << "scalink: " << e.what() << "\n";
        return kExitFailed;
    }
    if (!result.ByteOrderMark)
        std::cerr << "scalink: warning: " << options.labelFile
                  << " has no byte-order mark and was read as UTF-16 little-endian, as the scale items read it;"
                     " save it as UTF-8 with a mark or as UTF-16 with a mark\n";
    if (result.DroppedRows > 0)
        std::cerr << "scalink: warning: " << result.DroppedRows
                  << " background row(s) could not be drawn (unknown ElementType2 or broken ImageData) and were left out\n";
    std::cout << "wrote " << options.pngFile << (result.Packed ? " (from the packed label file's definition)" : "")
              << ": label " << result.LabelNo << ", " << result.Width << " x "
              << result.Height << " dots (" << result.Width / 8.0 << " x " << result.Height / 8.0 << " mm)\n";
    return kExitOk;
}

void AddLabel(CLI::App& tool)
{
    CLI::App* label = tool.add_subcommand("label", "Label definition files");
    label->require_subcommand(1);
    auto options = std::make_shared<LabelPreviewOptions>();
    CLI::App* preview = label->add_subcommand(
        "preview", "Draw the background elements of a label definition file as the scale receives them (PNG)");
    preview->add_option("file", options->labelFile, "label definition file or packed label file")->required()->check(CLI::ExistingFile);
    preview->add_option("-o,--output", options->pngFile, "PNG file to write")->required();
    preview->add_flag("--as-painted", options->asPainted,
                      "write the picture as painted, before it is reduced to black and white");
    preview->callback([options] { ExitStatus() = RunLabelPreview(*options); });
    AddLabelPack(*label);
}

}  // namespace

SCALINK_CLI_COMMAND(80, AddLabel);

}  // namespace scalink::cli
