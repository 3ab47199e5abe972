// A temporary file for the library to write or read, removed again when this goes out of scope.
#pragma once

#include "temp_files.h"
#include "utf8_path.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace scalink::cli {

class TempFile {
public:
    explicit TempFile(const std::string& suffix)
    {
        const std::filesystem::path created = CreateUniqueTempFile("scalink-", suffix);
        if (created.empty()) throw std::runtime_error("cannot create a temporary file");
        path_ = Utf8Of(created);
    }
    ~TempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(PathOf(path_), ignored);
    }
    // In UTF-8, as the tool holds names.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace scalink::cli
