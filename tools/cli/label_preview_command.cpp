// scalink label preview FILE -o PNG: the black-and-white background picture a label definition file
// gives the scale. The library builds it as the label caches carry it (SDK_GetHttpStreamW, data type
// 8195, in memory); the picture's size comes from the file's label row, read here.
#include "cli_command.h"

#include "label_definition_size.h"
#include "label_pack_command.h"
#include "packed_label_parts.h"
#include "png_file.h"

#include <scalink/scalink.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace scalink::cli {

namespace {

struct LabelPreviewOptions {
    std::string labelFile;
    std::string pngFile;
};

void SDK_CALL ClearBytes(void* context) { static_cast<std::vector<uint8_t>*>(context)->clear(); }

int32_t SDK_CALL AppendBytes(void* context, const void* data, int32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), bytes,
                                                        bytes + count);
    return count;
}

// The background part of the combined label cache: format, background and label file caches, then
// their three lengths. Empty when the cache does not have that form.
std::vector<uint8_t> BackgroundCache(const std::vector<uint8_t>& cache)
{
    if (cache.size() < 12) return {};
    const uint8_t* trailer = cache.data() + cache.size() - 12;
    const uint64_t format = LittleEndian32(trailer), background = LittleEndian32(trailer + 4),
                   file = LittleEndian32(trailer + 8);
    if (format + background + file + 12 != cache.size()) return {};
    return {cache.begin() + static_cast<std::ptrdiff_t>(format),
            cache.begin() + static_cast<std::ptrdiff_t>(format + background)};
}

[[nodiscard]] int Failure(const std::string& message)
{
    std::cerr << "scalink: " << message << "\n";
    return kExitFailed;
}

int RunLabelPreview(const LabelPreviewOptions& options)
{
    std::ifstream in(options.labelFile, std::ios::binary);
    const std::vector<uint8_t> fileBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return Failure("cannot read " + options.labelFile);
    const LabelDefinitionSize size = ReadLabelDefinitionSize(fileBytes);
    if (size.Width <= 0 || size.Height <= 0)
        return Failure("the label row gives the label no width or no height: nothing to show");
    const uint64_t pixels = static_cast<uint64_t>(size.Width) * static_cast<uint64_t>(size.Height);
    // The library's limits of a label picture.
    if (size.Width > 65535 || size.Height > 65535 || pixels > (uint64_t{1} << 24))
        return Failure("the label is larger than a label picture may be (at most 65535 dots a side and 16777216 "
                       "dots in all)");

    std::vector<uint8_t> cache;
    TSDKHostStream stream{&cache, ClearBytes, AppendBytes};
    const std::u16string fileName = std::filesystem::path(options.labelFile).u16string();
    if (SDK_GetHttpStreamW(fileName.c_str(), &stream, SDK_DT_LABEL_CACHE) == 0)
        return Failure("the library could not build the label's caches from " + options.labelFile);
    // The packed picture: width x height bits, rows running on without alignment, 1 = printed; the
    // cache pads it with zeros to whole 256-byte pages.
    const std::vector<uint8_t> packed = BackgroundCache(cache);
    const uint64_t needed = (pixels + 7) / 8;
    if (packed.size() < needed || packed.size() > (needed + 255) / 256 * 256)
        return Failure("the library's background picture does not have the size of the label row");

    if (!size.ByteOrderMark && !size.Packed)
        std::cerr << "scalink: warning: " << options.labelFile
                  << " has no byte-order mark and was read as UTF-16 little-endian, as the scale items read it;"
                     " save it as UTF-8 with a mark or as UTF-16 with a mark\n";
    std::vector<uint8_t> black(pixels);
    for (uint64_t i = 0; i < pixels; ++i) black[i] = (packed[i / 8] >> (7 - i % 8)) & 1;
    if (!WriteBlackWhitePng(options.pngFile, static_cast<uint32_t>(size.Width), static_cast<uint32_t>(size.Height), black))
        return Failure("cannot write " + options.pngFile);
    std::cout << "wrote " << options.pngFile << (size.Packed ? " (from the packed label file's definition)" : "")
              << ": label " << size.LabelNo << ", " << size.Width << " x " << size.Height << " dots ("
              << size.Width / 8.0 << " x " << size.Height / 8.0 << " mm)\n";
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
    preview->callback([options] { ExitStatus() = RunLabelPreview(*options); });
    AddLabelPack(*label);
}

}  // namespace

SCALINK_CLI_COMMAND(80, AddLabel);

}  // namespace scalink::cli
