#include "support/CliRunner.h"

#include "support/TempDatabase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace talvir::test {
namespace {

std::string readFile(const std::filesystem::path& path)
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

CliRun runCli(const std::vector<std::string>& args, const std::string& stdoutTarget)
{
#ifdef TALVIR_CLI_PATH
    const TempDatabase scratch(TempDatabase::Missing); // only for its directory
    const auto out = scratch.directory() / "out";
    const auto err = scratch.directory() / "err";
    std::string command = shellQuoted(TALVIR_CLI_PATH);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    command += " </dev/null >" + shellQuoted(stdoutTarget.empty() ? out.string() : stdoutTarget) + " 2>" +
               shellQuoted(err.string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = stdoutTarget.empty() ? readFile(out) : std::string();
    run.err = readFile(err);
    return run;
#else
    (void)args;
    (void)stdoutTarget;
    return CliRun{-1, "", "talvir-cli was not built"};
#endif
}

} // namespace talvir::test
