#pragma once
// Runs the built talvir-cli as a user runs it from a shell: one command line, its exit code and both output
// streams. Standard input is empty; standard output can go to a given file instead (/dev/full for a disk that
// refuses it), in which case `out` stays empty.
//
//   CliRun run = runCli({"flight", "--from", "1:100:5", "--to", "1:90:5"});
//   run.code == 0; run.out starts with "Расстояние\t3650\n"
#include <string>
#include <vector>

namespace talvir::test {

struct CliRun
{
    int code = -1; // the exit code; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& args, const std::string& stdoutTarget = {});

// `text` in single quotes for /bin/sh, inner quotes kept.
std::string shellQuoted(const std::string& text);

} // namespace talvir::test
