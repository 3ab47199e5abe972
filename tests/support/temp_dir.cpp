/*
 * Creates a scratch folder with a random, unused name for each test and removes it with its
 * contents in the destructor. It also reads and writes whole files as raw bytes.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace scalink::test {

TempDir::TempDir()
{
    // A new folder of a random name (mkdtemp does not exist on Windows); create_directory fails
    // rather than reusing a folder that exists.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "scalink-test-%08x", static_cast<unsigned>(random()));
        const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        // create_directory returns false when the name already exists, so a clash just tries
        // another name. After 100 clashes the constructor throws.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors are discarded so that the destructor never throws, and a folder that cannot be
    // removed stays.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // Missing parent folders are created first, so fixtures can be written to nested paths.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace scalink::test
