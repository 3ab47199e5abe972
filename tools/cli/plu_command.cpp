// scalink plu get ADDRESS LFCODE... / scalink plu delete ADDRESS LFCODE: PLUs by their number, through
// the single-shot exports (SDK_GetOnePLUA, SDK_GetGroupPLUA, SDK_DeleteOnePLU).
#include "cli_command.h"
#include "device_output.h"
#include "json_text.h"
#include "library_file_calls.h"
#include "plu_number.h"
#include "tab_values.h"
#include "temp_file.h"
#include "transfer_task.h"
#include "utf8_path.h"

#include <scalink/scalink.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace scalink::cli {
namespace {

// Holds the options of one subcommand, get or delete. The numbers are kept as typed and checked
// later by ParsePLUNumber. delete accepts exactly one number, so RunDelete reads front(). An empty
// output means the PLUs are printed.
struct PluOptions {
    std::string address;
    std::vector<std::string> numbers;
    std::string output;  // export file to keep; none: print the PLUs
    bool json = false;
};

// The export file's lines without the byte-order mark and the CR of each line end.
std::vector<std::string> ReadExportLines(const std::string& path)
{
    // The file is opened in binary mode, so CRs stay in the lines and are stripped below. If the
    // file cannot be opened, getline fails at once and no lines come back, so RunGet counts every
    // number as missing.
    std::ifstream in(PathOf(path), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The mark is only looked for on the first line. rfind at position 0 tests for it as a
        // prefix.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        lines.push_back(line);
    }
    return lines;
}

void PrintPLUs(const std::vector<int32_t>& numbers, const std::vector<std::string>& lines, bool json)
{
    const std::vector<std::string> header = lines.empty() ? std::vector<std::string>{} : SplitTabs(lines[0]);
    size_t width = 0;
    // The longest field name sets the padding, so the values line up. For example, with the names
    // "LFCode" and "Name" the width is 6, and "Name" gets 6 - 4 + 2 = 4 spaces.
    for (const std::string& name : header) width = std::max(width, name.size());
    if (json) std::cout << "[";
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string line = i + 1 < lines.size() ? lines[i + 1] : std::string();
        const std::vector<std::string> values = SplitTabs(line);
        const bool found = !line.empty();
        if (json) {
            // Every object after the first is preceded by a comma and a newline, which keeps the
            // array valid without a trailing comma.
            std::cout << (i ? ",\n " : "\n ") << "{\"lfcode\": " << numbers[i]
                      << ", \"found\": " << (found ? "true" : "false");
            if (found) {
                std::cout << ", \"fields\": {";
                for (size_t f = 0; f < header.size(); ++f) {
                    // A row with fewer values than the header still lists every field name, with
                    // an empty string for each missing value.
                    std::cout << (f ? ", " : "") << JsonString(header[f]) << ": "
                              << JsonString(f < values.size() ? values[f] : "", true);
                }
                std::cout << "}";
            }
            std::cout << "}";
            continue;
        }
        // A blank line separates PLUs in text output, but none is printed before the first.
        if (i) std::cout << "\n";
        if (!found) {
            std::cout << "PLU " << numbers[i] << ": not on the scale\n";
            continue;
        }
        std::cout << "PLU " << numbers[i] << "\n";
        for (size_t f = 0; f < header.size(); ++f) {
            std::cout << "  " << header[f] << std::string(width - header[f].size() + 2, ' ')
                      << (f < values.size() ? values[f] : "") << "\n";
        }
    }
    // The closing bracket goes on a line of its own, after the last object.
    if (json) std::cout << "\n]\n";
}

// Checks the address and every number before any scale is asked anything. It then exports one or
// several PLUs, reads the export back and prints it or reports on the kept file. The exit status
// reflects any number the scale did not return.
int RunGet(const PluOptions& options)
{
    const auto addr = ParseAddress(options.address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.address << "\n";
        return kExitUsage;
    }
    std::vector<int32_t> numbers;
    for (const std::string& text : options.numbers) {
        const auto number = ParsePLUNumber(text);
        if (!number) {
            std::cerr << "scalink: not a PLU number (1 to 2147483647): " << text << "\n";
            return kExitUsage;
        }
        numbers.push_back(*number);
    }
    // These are declared at function scope so that the temporary export and list files outlive the
    // library call and the reading of the export.
    std::unique_ptr<TempFile> exportTemp;
    std::unique_ptr<TempFile> listTemp;
    std::string exportFile = options.output;
    if (exportFile.empty()) {
        exportTemp = std::make_unique<TempFile>(".txt");
        exportFile = exportTemp->Path();
    }
    int32_t result;
    // One number goes straight to GetOnePlu. Several are first written to a list file, one number
    // per line with CRLF line ends, which GetGroupPlu then reads.
    if (numbers.size() == 1) {
        result = GetOnePlu(*addr, numbers[0], exportFile);
    } else {
        listTemp = std::make_unique<TempFile>(".txt");
        std::ofstream list(PathOf(listTemp->Path()), std::ios::binary);
        for (int32_t number : numbers) list << number << "\r\n";
        // The list is closed before the call so that all its lines are on disk.
        list.close();
        result = GetGroupPlu(*addr, listTemp->Path(), exportFile);
    }
    // A result of -1 means nothing answered. It is reported with the message of SDK_ERR_NO_DEVICE
    // and its own exit status.
    if (result == -1) {
        std::cerr << "scalink: no scale answered at " << options.address << " ("
                  << CodeMessage(SDK_ERR_NO_DEVICE) << ")\n";
        return kExitNothingAnswered;
    }
    // Only for a single number, this code is not treated as a failure. The export is still read,
    // and that PLU then shows up as not on the scale.
    const bool absent = numbers.size() == 1 && result == SDK_ERR_DEVICE_REASON_BASE + 5;
    if (result != SDK_OK && !absent) {
        std::cerr << "scalink: reading PLUs failed: " << CodeMessage(static_cast<uint32_t>(result)) << "\n";
        return kExitFailed;
    }
    const std::vector<std::string> lines = ReadExportLines(exportFile);
    size_t missing = 0;
    // Counts the numbers whose line is absent or empty. For example, with 3 numbers and only a
    // header plus 2 lines, the third is missing, giving 1.
    for (size_t i = 0; i < numbers.size(); ++i) missing += i + 1 >= lines.size() || lines[i + 1].empty();
    // With -o the export file stays where the user asked, and only a count of the PLUs found is
    // printed.
    if (options.output.empty()) {
        PrintPLUs(numbers, lines, options.json);
    } else {
        std::cout << "wrote " << options.output << ": " << numbers.size() - missing << " of "
                  << numbers.size() << " PLU(s)\n";
    }
    // Any missing PLU gives kExitFailed, but only after the others have been printed or written.
    if (missing == 0) return kExitOk;
    std::cerr << "scalink: " << missing << " of " << numbers.size() << " PLU(s) not on the scale\n";
    return kExitFailed;
}

// Deletes a single PLU with a direct library call. No file is involved.
int RunDelete(const PluOptions& options)
{
    const auto addr = ParseAddress(options.address);
    if (!addr) {
        std::cerr << "scalink: not an IPv4 address: " << options.address << "\n";
        return kExitUsage;
    }
    // front() exists because the lfcode option is required and expects exactly one value.
    const auto number = ParsePLUNumber(options.numbers.front());
    if (!number) {
        std::cerr << "scalink: not a PLU number (1 to 2147483647): " << options.numbers.front() << "\n";
        return kExitUsage;
    }
    const int32_t result = SDK_DeleteOnePLU(*addr, *number);
    if (result == -1) {
        std::cerr << "scalink: no scale answered at " << options.address << " ("
                  << CodeMessage(SDK_ERR_NO_DEVICE) << ")\n";
        return kExitNothingAnswered;
    }
    if (result != SDK_OK) {
        std::cerr << "scalink: deleting PLU " << *number
                  << " failed: " << CodeMessage(static_cast<uint32_t>(result)) << "\n";
        return kExitFailed;
    }
    std::cout << "deleted PLU " << *number << " on " << options.address << "\n";
    return kExitOk;
}

// Each subcommand gets its own PluOptions in a shared_ptr. CLI11 writes the parsed values into it,
// and the callback's copy of the pointer keeps it alive until the callback runs.
void AddPlu(CLI::App& tool)
{
    CLI::App* plu = tool.add_subcommand("plu", "PLUs by their number");
    // A bare "plu" with no get or delete is a usage error.
    plu->require_subcommand(1);

    auto get = std::make_shared<PluOptions>();
    CLI::App* getCommand =
        plu->add_subcommand("get", "Read PLUs by number: print their fields, or write the export file");
    getCommand->add_option("address", get->address, "IPv4 address of the scale")->required();
    getCommand->add_option("lfcode", get->numbers, "PLU number(s)")->required();
    auto* output = getCommand->add_option(
        "-o,--output", get->output, "write the export file (UTF-8, one line per number) instead of printing");
    // JSON describes the printed PLUs, so it cannot be combined with writing the export file.
    getCommand->add_flag("--json", get->json, "print JSON for scripts")->excludes(output);
    getCommand->callback([get] { ExitStatus() = RunGet(*get); });

    auto del = std::make_shared<PluOptions>();
    CLI::App* deleteCommand = plu->add_subcommand("delete", "Delete one PLU by number");
    deleteCommand->add_option("address", del->address, "IPv4 address of the scale")->required();
    deleteCommand->add_option("lfcode", del->numbers, "PLU number")->required()->expected(1);
    // The callback stores the status through ExitStatus() instead of returning it.
    deleteCommand->callback([del] { ExitStatus() = RunDelete(*del); });
}

}  // namespace

SCALINK_CLI_COMMAND(35, AddPlu);

}  // namespace scalink::cli
