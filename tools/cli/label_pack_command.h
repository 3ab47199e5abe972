// The pack subcommand of `scalink label`.
#pragma once

#include <CLI/CLI.hpp>

namespace scalink::cli {

void AddLabelPack(CLI::App& label);

}  // namespace scalink::cli
