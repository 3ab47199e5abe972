// vellumark: installs or upgrades the application's SQLite database from the shipped reference
// database, in a small window or, with --no-window, on the terminal.
#include <QApplication>

#include <iostream>

#include "tools/dbupgrade/command_line.h"
#include "tools/dbupgrade/database_upgrade.h"
#include "tools/dbupgrade/program_file.h"
#include "tools/dbupgrade/vellumark_form.h"
#include "tools/dbupgrade/vellumark_logging.h"

using namespace scalink;

namespace {

int ExitStatus(TUpgradeResult Result)
{
    return Result == TUpgradeResult::Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const TCommandLine commandLine = ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (commandLine.ExitStatus) return *commandLine.ExitStatus;

    const std::filesystem::path program = ProgramFile();
    TUpgradeOptions options;
    options.Dir = commandLine.Dir.empty() ? program.parent_path() : commandLine.Dir;
    const std::string programName = program.empty() ? "vellumark" : program.stem().string();
    TVellumarkLogging logging(options.Dir, programName);
    options.Log = [&logging](const std::string& Message) { logging.Log(Message); };

    if (commandLine.NoWindow) {
        options.SetTip = [](const std::string& Text) { std::cout << Text << std::endl; };
        std::cout << kTipInitial << std::endl;
        return ExitStatus(TDatabaseUpgrade(std::move(options)).Run());
    }

    QApplication application(argc, argv);
    TForm1 form(std::move(options));
    // Install and success end the program at once; a failure stays on screen until it is closed.
    if (form.Result() != TUpgradeResult::Failed) return 0;
    form.show();
    application.exec();
    return 1;
}
