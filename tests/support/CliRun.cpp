#include "support/CliRun.h"

#include "support/TempDatabase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace talvir::test {

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

CliRun runCli(const std::vector<std::string>& args)
{
#ifdef TALVIR_CLI_PATH
    TempDatabase scratch(TempDatabase::Missing);
    const auto out = scratch.directory() / "out";
    const auto err = scratch.directory() / "err";
    std::string command = shellQuoted(TALVIR_CLI_PATH);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    command += " </dev/null >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
#else
    (void)args;
    return {};
#endif
}

} // namespace talvir::test
