// scalink-dev picture FILE -o PNG [--as-painted]: the label picture from the library's own drawing
// code, also as painted before it is made black and white, with the background rows that could not
// be drawn counted (scalink label preview shows what the scale receives, through the exports).
#include "cli_command.h"

#include "label/label_preview.h"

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
        std::cerr << "scalink-dev: " << e.what() << "\n";
        return kExitFailed;
    }
    if (!result.ByteOrderMark)
        std::cerr << "scalink-dev: warning: " << options.labelFile
                  << " has no byte-order mark and was read as UTF-16 little-endian, as the scale items read it;"
                     " save it as UTF-8 with a mark or as UTF-16 with a mark\n";
    if (result.DroppedRows > 0)
        std::cerr << "scalink-dev: warning: " << result.DroppedRows
                  << " background row(s) could not be drawn (unknown ElementType2 or broken ImageData) and were left out\n";
    std::cout << options.pngFile << ": label " << result.LabelNo << (result.Packed ? " of a packed label file" : "")
              << ", " << result.Width << " x " << result.Height << " dots, "
              << (options.asPainted ? "as painted" : "black and white") << "\n";
    return kExitOk;
}

void AddPicture(CLI::App& tool)
{
    auto options = std::make_shared<LabelPreviewOptions>();
    CLI::App* picture = tool.add_subcommand("picture", "The label picture from the library's drawing code (PNG)");
    picture->add_option("file", options->labelFile, "label definition file or packed label file")->required()->check(CLI::ExistingFile);
    picture->add_option("-o,--output", options->pngFile, "PNG file to write")->required();
    picture->add_flag("--as-painted", options->asPainted, "the picture as painted, before it is made black and white");
    picture->callback([options] { ExitStatus() = RunLabelPreview(*options); });
}

}  // namespace

SCALINK_CLI_COMMAND(80, AddPicture);

}  // namespace scalink::cli
