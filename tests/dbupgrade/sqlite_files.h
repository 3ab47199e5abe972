// Real SQLite files for the Vellumark tests, made and read through the C API.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scalink::test {

// Creates the file (and its folder) if needed and runs the script on it.
void MakeDatabase(const std::filesystem::path& File, const std::string& Script);
// Every row of the query, each column as text; NULL reads as "<NULL>".
std::vector<std::vector<std::string>> Rows(const std::filesystem::path& File, const std::string& Query);
// The first column of every row.
std::vector<std::string> Column(const std::filesystem::path& File, const std::string& Query);

}  // namespace scalink::test
