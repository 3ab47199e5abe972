// Subcommands of the scalink tool (and of scalink-dev beside it). A new command is one file that
// defines a setup function and registers it with SCALINK_CLI_COMMAND(order, setup); main parses and
// returns the exit code the chosen subcommand set.
#pragma once

#include <CLI/CLI.hpp>
#include <scalink/scalink.h>

namespace scalink::cli {

// Adds one subcommand (with its options and callback) to the tool.
using CommandSetup = void (*)(CLI::App& tool);

struct CommandRegistrar {
    // Subcommands appear in the help in order of `order`, then of registration.
    CommandRegistrar(int order, CommandSetup setup);
};

void AddRegisteredCommands(CLI::App& tool);

// Exit codes of every subcommand (4: sync --verify found rows that differ).
enum ExitCode : int { kExitOk = 0, kExitNothingAnswered = 1, kExitUsage = 2, kExitFailed = 3, kExitDiffers = 4 };

// What main returns; a subcommand's callback sets it.
int& ExitStatus();

// Adds --version and every registered subcommand, parses the command line (running the chosen
// subcommand) and returns the exit status.
int ParseAndRun(CLI::App& tool, int argc, char** argv);

}  // namespace scalink::cli

#define SCALINK_CLI_CONCAT_INNER(a, b) a##b
#define SCALINK_CLI_CONCAT(a, b) SCALINK_CLI_CONCAT_INNER(a, b)
#define SCALINK_CLI_COMMAND(order, setup) \
    static const ::scalink::cli::CommandRegistrar SCALINK_CLI_CONCAT(scalink_cli_command_, __LINE__)(order, setup)
