#pragma once
// Runs the built talvir-cli as a user runs it from a shell: its arguments, empty standard input, and what it
// wrote on each stream with its exit code.
//
//   CliRun r = runCli({"compact", "--db", path.string()});
//   r.code == 0; r.out == "База данных успешно сжата. C 53 до 29 Mb\n"; r.err == ""
#include <string>
#include <vector>

namespace talvir::test {

struct CliRun
{
    int code = -1; // -1 when the program did not end by itself
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& args);

} // namespace talvir::test
