// Benchmark input: the shipped sample PLU file grown to any number of rows (the sample's rows over
// and over, with PLU numbers 1, 2, 3, ...), written as UTF-8 with a byte-order mark.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace scalink::bench {

inline std::filesystem::path SamplePLUFile()
{
    return std::filesystem::path(SCALINK_EXAMPLES_DIR) / "plu_sample.txt";
}

inline void WriteGrownPLUFile(const std::filesystem::path& target, int rows)
{
    std::ifstream in(SamplePLUFile(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + SamplePLUFile().string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        if (end > pos) lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    if (lines.size() < 2) throw std::runtime_error("the sample PLU file has no rows");
    std::string out = "\xEF\xBB\xBF" + lines[0] + "\r\n";
    for (int i = 0; i < rows; ++i) {
        const std::string& row = lines[1 + static_cast<size_t>(i) % (lines.size() - 1)];
        out += std::to_string(i + 1);
        out += row.substr(row.find('\t'));
        out += "\r\n";
    }
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
}

// A grown PLU file of some rows and the name of a cache file beside it, in a folder of their own
// that goes with the object.
struct TPLUCacheFiles {
    std::filesystem::path Dir;
    std::filesystem::path In;
    std::filesystem::path Out;

    TPLUCacheFiles(int rows, const std::string& tag)
    {
        Dir = std::filesystem::temp_directory_path() / ("scalink-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        In = Dir / "plu.txt";
        Out = Dir / "plu.bin";
        WriteGrownPLUFile(In, rows);
    }
    ~TPLUCacheFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    TPLUCacheFiles(const TPLUCacheFiles&) = delete;
    TPLUCacheFiles& operator=(const TPLUCacheFiles&) = delete;
};

}  // namespace scalink::bench
