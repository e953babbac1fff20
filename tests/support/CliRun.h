#pragma once
// Runs the built talvir-cli as a user runs it from a shell: arguments quoted, standard input empty, both
// output streams caught in files of a scratch directory, the exit code read back.
//
//   CliRun run = runCli(scratch.directory(), {"detail", "--db", path, "--uni", "3", "--id", "1", "--own", "1:1:1"});
//   run.code == 0; run.out == "Дата\t..."; run.err == ""
//   runCli(dir, args, "/dev/full")   // standard output that refuses every byte
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace talvir::test {

struct CliRun
{
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `stdoutTo` replaces the file that catches standard output (run.out then stays empty).
inline CliRun runCli(const std::filesystem::path& scratch, const std::vector<std::string>& args,
                     const std::string& stdoutTo = "")
{
    const std::filesystem::path out = scratch / "cli-out";
    const std::filesystem::path err = scratch / "cli-err";
    std::filesystem::remove(out);
    std::string command = shellQuoted(TALVIR_CLI_PATH);
    for (const auto& arg : args)
        command += ' ' + shellQuoted(arg);
    command +=
        " </dev/null >" + shellQuoted(stdoutTo.empty() ? out.string() : stdoutTo) + " 2>" + shellQuoted(err.string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(out);
    run.err = readWholeFile(err);
    return run;
}

} // namespace talvir::test
