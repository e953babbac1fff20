// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli's help and version as a user asks for them: on standard output with exit 0, for the tool and for
// every command it lists; a wrong call still gets the usage on standard error with exit 2.
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using talvir::test::CliRun;
using talvir::test::runCli;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

// Sets an environment variable for the commands run while it lives, and puts the old value back.
class ScopedVariable
{
  public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

TEST(CliHelp, ListsEveryCommandAndTheArchiveOnStandardOutput)
{
    TempDatabase scratch(TempDatabase::Missing);
    const ScopedVariable data("XDG_DATA_HOME", (scratch.directory() / "data").string());
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out.front(), "Использование:");
    EXPECT_NE(r.out.find("\n  talvir-cli compact --db PATH\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  talvir-cli COMMAND --help\n  talvir-cli --help | --version\n"), std::string::npos);

    // The file the program would open: beside it when one lies there (an old build folder), else the data folder.
    const fs::path beside = fs::path(TALVIR_CLI_PATH).parent_path() / "zartadb.mdb";
    const std::string archive = fs::exists(beside)
                                    ? "Архив: " + beside.string() + " (рядом с программой)"
                                    : "Архив: " + (scratch.directory() / "data" / "talvir" / "zartadb.mdb").string() +
                                          " (папка данных пользователя)";
    EXPECT_EQ(out.back(), archive);
    // Asking creates nothing.
    EXPECT_FALSE(fs::exists(scratch.directory() / "data"));
    EXPECT_EQ(runCli({"-h"}).out, r.out);
}

TEST(CliHelp, EveryListedCommandAnswersItsOwnHelp)
{
    // The listing: each command's usage from "  talvir-cli NAME" on, with any continuation lines under it.
    const std::string prefix = "  talvir-cli ";
    std::vector<std::string> usages;
    for (const std::string& line : lines(runCli({"--help"}).out)) {
        if (line.rfind(prefix, 0) == 0 && line.find("--help") == std::string::npos)
            usages.push_back(line.substr(prefix.size()));
        else if (!usages.empty() && line.rfind("  ", 0) == 0 && line.rfind(prefix, 0) != 0)
            usages.back() += "\n" + line;
    }
    EXPECT_GE(usages.size(), 9u);
    for (const std::string& usage : usages) {
        const std::string name = usage.substr(0, usage.find(' '));
        SCOPED_TRACE(name);
        const CliRun r = runCli({name, "--help"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "Использование: talvir-cli " + usage + "\n");
        EXPECT_EQ(r.err, "");
    }

    const CliRun compact = runCli({"compact", "--help"});
    EXPECT_EQ(compact.out, "Использование: talvir-cli compact --db PATH\n");
    // Help before anything else: the command does not run, not even on the rest of the line.
    const CliRun mark = runCli({"mark", "-h", "--db", "/nonexistent/zartadb.mdb"});
    EXPECT_EQ(mark.code, 0);
    EXPECT_EQ(mark.out.rfind("Использование: talvir-cli mark --db PATH", 0), 0u) << mark.out;
}

TEST(CliHelp, PrintsTheProjectVersion)
{
    const CliRun r = runCli({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("talvir-cli ") + TALVIR_PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliHelp, WrongCallsKeepTheUsageOnStandardErrorWithExitTwo)
{
    const std::vector<std::vector<std::string>> calls = {
        {}, {"no-such-command"}, {"--help", "extra"}, {"--version", "extra"}, {"--bogus"}, {"compact", "--bogus"},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(args.empty() ? "(none)" : args.front());
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("Использование:", 0), 0u) << r.err;
    }
    // A command's own wrong call names only that command, as before.
    EXPECT_EQ(runCli({"compact", "--bogus"}).err, "Использование: talvir-cli compact --db PATH\n");
    // An option value that reads "--help" is the command's business, not a call for help.
    const CliRun tag = runCli({"alliance", "--tag", "--help"}, "");
    EXPECT_NE(tag.out.rfind("Использование:", 0), 0u);
}

} // namespace
