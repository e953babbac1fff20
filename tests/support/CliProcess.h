#pragma once
// The built talvir-cli run as a user runs it from a shell: arguments quoted, standard input from a file or a
// pipe, standard output captured or sent to a device such as /dev/full, and the exit code.
//
//   CliRun run = runCli({"parse", "--now", "2026-01-02 10:00:00", page});
//   run.code == 0, run.out holds the records, run.err the log
//   runCli({"parse"}, {.before = "head -c 300M /dev/zero | "}).code == 2
#include <string>
#include <vector>

namespace talvir::test {

struct CliRun
{
    int code = -1; // -1 when the program did not exit normally (a signal, an abort)
    std::string out;
    std::string err;
};

struct CliShell
{
    std::string stdinFrom = "/dev/null"; // file for standard input, unless `before` pipes into the program
    std::string stdoutTo;                // empty: captured into CliRun::out
    std::string before;                  // shell text put before the program, e.g. "ulimit -v 800000; "
};

CliRun runCli(const std::vector<std::string>& args, const CliShell& shell = {});

// `text` in single quotes for /bin/sh.
std::string shellQuoted(const std::string& text);

} // namespace talvir::test
