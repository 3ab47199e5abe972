// scalink-dev: what a developer of Scalink needs beside scalink, from the library's internals.
#include "cli_command.h"

int main(int argc, char** argv)
{
    CLI::App tool{"scalink-dev: the file columns from the items' field tables, and label pictures from the drawing code",
                  "scalink-dev"};
    tool.require_subcommand(1);
    return scalink::cli::ParseAndRun(tool, argc, argv);
}
