// A check of command-line file arguments that takes the name as the tool holds it (UTF-8), so that a
// name outside the system's narrow code page passes on Windows too.
#pragma once

#include "utf8_path.h"

#include <CLI/CLI.hpp>

#include <string>
#include <system_error>

namespace scalink::cli {

inline CLI::Validator ExistingFile()
{
    return CLI::Validator(
        [](std::string& name) -> std::string {
            std::error_code error;
            if (std::filesystem::is_regular_file(PathOf(name), error)) return {};
            return std::filesystem::exists(PathOf(name), error) ? "not a file: " + name
                                                                : "file does not exist: " + name;
        },
        "FILE");
}

}  // namespace scalink::cli
