// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// talvir-cli subcommands register themselves here; main.cpp dispatches on the first argument.
//
//   static const talvir::cli::Registration reg{"parse", "parse [--layout classic|redesign] [--uni N] [FILE]",
//   runParse};
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace talvir::cli {

// Arguments after the subcommand name; returns the exit code (0 ok, 1 failure, 2 wrong arguments).
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Registration
{
    Registration(std::string name, std::string usage, CommandFn run);
};

// "Использование: talvir-cli " + usage of the named command, to standard error; returns 2.
int usageError(const std::string& name);

} // namespace talvir::cli
