// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace talvir::test {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CliRun runCli(const std::vector<std::string>& args, const CliShell& shell)
{
#ifdef TALVIR_CLI_PATH
    std::string pattern = (fs::temp_directory_path() / "talvir-cli-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    const fs::path dir = pattern;
    const fs::path out = dir / "out";
    const fs::path err = dir / "err";
    std::string command = shell.before + shellQuoted(TALVIR_CLI_PATH);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    if (shell.before.find('|') == std::string::npos)
        command += " <" + shellQuoted(shell.stdinFrom);
    command += " >" + shellQuoted(shell.stdoutTo.empty() ? out.string() : shell.stdoutTo);
    command += " 2>" + shellQuoted(err.string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return run;
#else
    (void)args;
    (void)shell;
    throw std::runtime_error("talvir-cli is not built");
#endif
}

CliRun runCli(const std::vector<std::string>& args, const std::string& input, const std::string& stdoutPath)
{
    // The input goes through a file of its own, which the shell gives the program as standard input.
    std::string pattern = (fs::temp_directory_path() / "talvir-cli-in-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    const fs::path dir = pattern;
    std::ofstream(dir / "in", std::ios::binary) << input;
    CliRun run = runCli(args, CliShell{.stdinFrom = (dir / "in").string(), .stdoutTo = stdoutPath, .before = ""});
    fs::remove_all(dir);
    return run;
}

} // namespace talvir::test
