// The font package's INI file and the sending of the font files it names: the scale's language and
// the file's code page, then the INI bytes (any encoding, a byte-order mark wins) and the answers to
// the packets. The files named are looked up in "Files" beside the INI file; a per-process folder holds
// a few small ones, so that names the fuzzer finds reach the chunking and the answers.
#include "fuzz_task.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace scalink;

namespace {

namespace fs = std::filesystem;

// The INI file's folder, with Files/a.bin (two chunks and a bit), Files/b.ttf (one byte) and
// Files/empty; removed when the process ends.
class TFontFolder {
public:
    TFontFolder() : folder_(fs::temp_directory_path() / ("scalink_font_fuzz_" + std::to_string(getpid())))
    {
        fs::create_directories(folder_ / "Files");
        std::ofstream(folder_ / "Files" / "a.bin", std::ios::binary) << std::string(1100, 'a');
        std::ofstream(folder_ / "Files" / "b.ttf", std::ios::binary) << 'b';
        std::ofstream(folder_ / "Files" / "empty", std::ios::binary);
    }
    ~TFontFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::u16string IniName() const { return (folder_ / "font.ini").u16string(); }

private:
    fs::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFontFolder folder;
    fuzz::TFuzzInput in(data, size);
    const uint8_t language = in.Byte();
    const int32_t fileCodePage = fuzz::PickCodePage(in);

    fuzz::TFuzzTask task(ptDown, SDK_DT_FONT, 101, 0x2100, 936);
    task.Params().FileName = folder.IniName();
    task.Params().DeviceRawData.SttpDeviceRawData.ALanguage = language;
    task.SetImportFile(in.Bytes(true), fileCodePage);
    auto item = task.CreateItem();
    if (!item) return 0;
    task.RunSteps(
        *item, [&](const TMyBytes& request) { return fuzz::MakeAnswer(request, item->FDeviceNo, in); },
        [&] { return in.Empty(); }, 64);
    return 0;
}
