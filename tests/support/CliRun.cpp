#include "support/CliRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace talvir::test {

namespace {

namespace fs = std::filesystem;

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

CliRun runCli(const std::vector<std::string>& args, const std::string& input, const std::string& stdoutPath)
{
#ifndef TALVIR_CLI_PATH
    (void)args;
    (void)input;
    (void)stdoutPath;
    throw std::logic_error("talvir-cli is not built");
#else
    std::string pattern = (fs::temp_directory_path() / "talvir-cli-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    const fs::path dir = pattern;
    std::ofstream(dir / "in", std::ios::binary) << input;
    std::string command = shellQuoted(TALVIR_CLI_PATH);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    const fs::path out = stdoutPath.empty() ? dir / "out" : fs::path(stdoutPath);
    command += " <" + shellQuoted((dir / "in").string()) + " >" + shellQuoted(out.string()) + " 2>" +
               shellQuoted((dir / "err").string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdoutPath.empty())
        run.out = readFile(out);
    run.err = readFile(dir / "err");
    fs::remove_all(dir);
    return run;
#endif
}

} // namespace talvir::test
