// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// talvir-cli run as a user runs it from a shell: the built program with its arguments, standard input
// from given bytes, its exit code and both output streams byte for byte.
//
//   CliRun run = runCli({"alliance", "--tag", "ТЕГ"}, "Вася  1 ТЕГ 10 (2) 30 (4)\n");
//   run.code == 0; run.out == "Имя игрока\t…\r\nВася\t10\t2\t30\t4\r\n"; run.err == ""
#include <string>
#include <vector>

namespace talvir::test {

struct CliRun
{
    int code = -1; // the exit code; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// `args` begins with the command name; each argument is passed as it is (quoted for the shell). Standard
// output goes to `stdoutPath` instead when one is given ("/dev/full" for a full disk); `out` is then empty.
CliRun runCli(const std::vector<std::string>& args, const std::string& input = "", const std::string& stdoutPath = "");

// The same with the shell around the program under the test's control: standard input from a file or a
// pipe, standard output to a device, a limit set before it.
//   runCli({"parse"}, CliShell{.before = "head -c 300M /dev/zero | "}).code == 2
struct CliShell
{
    std::string stdinFrom = "/dev/null"; // file for standard input, unless `before` pipes into the program
    std::string stdoutTo;                // empty: captured into CliRun::out
    std::string before;                  // shell text put before the program, e.g. "ulimit -v 800000; "
};
CliRun runCli(const std::vector<std::string>& args, const CliShell& shell);

// `text` in single quotes for /bin/sh, inner quotes kept.
std::string shellQuoted(const std::string& text);

} // namespace talvir::test
