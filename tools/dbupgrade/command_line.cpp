/*
 * Parses Vellumark's options with CLI11 into a TCommandLine. ExitStatus is set only when the
 * program should stop at once; otherwise the flag and the folder are filled in for the run.
 */
#include "tools/dbupgrade/command_line.h"

#include <CLI/CLI.hpp>

namespace scalink {

TCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err)
{
    TCommandLine result;
    CLI::App app(
        "Brings DataBase/Database.db up to the structure of DataBase/NewDatabase.db, or installs the "
        "reference database when there is no application database. A backup copy is made before any "
        "change. Exit status: 0 installed or updated, 1 failed, 2 usage error.",
        "vellumark");
    app.add_flag("--no-window", result.NoWindow,
                 "Run without a window and print every text the window would show on its own line");
    std::string dir;
    app.add_option("--dir", dir, "Folder that holds DataBase/ and _Kestrel/ (default: the program's folder)")
        ->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        Out << app.help();
        result.ExitStatus = 0;
        return result;
    } catch (const CLI::ParseError& error) {
        Err << "vellumark: " << error.what() << "\n"
            << "Run with --help for usage.\n";
        result.ExitStatus = 2;
        return result;
    }
    // Dir stays empty when --dir was not given.
    result.Dir = dir;
    return result;
}

}  // namespace scalink
