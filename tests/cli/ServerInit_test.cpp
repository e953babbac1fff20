// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli server-init, run as an alliance's admin runs it: on an empty database twice, as the database's
// owner who is no superuser, on a database it refuses, without the rights, and with the password asked on
// the terminal or missing where there is none.
#include "storage/ServerSchema.h"
#include "support/CliRun.h"
#include "support/ServerDatabase.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using talvir::test::CliRun;
using talvir::test::CliShell;
using talvir::test::runCli;
using talvir::test::ServerDatabase;
using talvir::test::shellQuoted;

std::string initialisedMessage(const std::string& db)
{
    return "Архив альянса в базе данных «" + db + "» настроен: таблицы planet и metka, роли " + db + "_reader, " + db +
           "_member, " + db + "_admin.\n";
}

// The command on a terminal of its own (script(1) gives it one); `typed` is typed there once the question is
// on the screen. `out` is what the terminal showed.
CliRun runOnTerminal(const std::vector<std::string>& args, const std::string& typed)
{
    const auto dir = std::filesystem::temp_directory_path() / ("talvir-tty-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string screen = (dir / "screen").string();
    std::string command = shellQuoted(TALVIR_CLI_PATH);
    for (const auto& a : args)
        command += " " + shellQuoted(a);
    const std::string shell = "{ i=0; until grep -q 'Пароль' " + shellQuoted(screen) +
                              " 2>/dev/null || [ $i -ge 600 ]; do sleep 0.05; i=$((i+1)); done; printf %s " +
                              shellQuoted(typed) + "; } | script -qfec " + shellQuoted(command) + " " +
                              shellQuoted(screen) + " >/dev/null 2>&1";
    const int status = std::system(shell.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(screen, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove_all(dir);
    return run;
}

} // namespace

TEST(ServerInitCommand, MakesTheArchiveAndSaysSoASecondTimeThatNothingChanged)
{
    ServerDatabase db;
    const CliRun first = runCli({"server-init", "--server", db.address()});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, initialisedMessage(db.name()));
    EXPECT_EQ(first.err, ""); // the server's notices are not for the screen
    const CliRun second = runCli({"server-init", "--server", db.address()});
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out, "Архив альянса в базе данных «" + db.name() + "» уже настроен; ничего не изменено.\n");
    EXPECT_EQ(second.err, "");
}

TEST(ServerInitCommand, RunsAsTheDatabasesOwnerWhoMayCreateRoles)
{
    ServerDatabase db;
    const std::string owner = db.createLogin("owner", "owner-pw");
    db.makeOwner(owner);
    const CliRun run = runCli({"server-init", "--server", db.tcpAddress(owner) + " password=owner-pw"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, initialisedMessage(db.name()));
    EXPECT_EQ(db.connect().exec("SELECT tableowner FROM pg_tables WHERE tablename = 'planet'").text(0, 0), owner);
}

TEST(ServerInitCommand, RefusesADatabaseItCannotUseWithExitTwo)
{
    ServerDatabase latin1(ServerDatabase::Latin1);
    const CliRun notUtf8 = runCli({"server-init", "--server", latin1.address()});
    EXPECT_EQ(notUtf8.code, 2);
    EXPECT_EQ(notUtf8.out, "");
    EXPECT_EQ(notUtf8.err, "База данных «" + latin1.name() +
                               "» в кодировке LATIN1, а архиву альянса нужна UTF8: создайте её с ENCODING 'UTF8' "
                               "TEMPLATE template0.\n");

    ServerDatabase foreign;
    foreign.connect().execScript("CREATE TABLE planet (ID bigint, GalaxyID bigint)");
    const CliRun refused = runCli({"server-init", "--server", foreign.address()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "В базе данных «" + foreign.name() +
                               "» уже есть таблица «planet» другого вида; архив альянса создаётся в пустой базе "
                               "данных.\n");

    EXPECT_EQ(runCli({"server-init"}).code, 2);
    EXPECT_EQ(runCli({"server-init", "--server", foreign.address(), "--db", "x.mdb"}).code, 2);
}

TEST(ServerInitCommand, WithoutTheRightsItChangesNothingAndFails)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "anna-pw");
    const CliRun run = runCli({"server-init", "--server", db.tcpAddress(anna) + " password=anna-pw"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("Нет прав на это действие в архиве альянса.\n"
                                    "server-init запускает владелец базы данных, у которого есть право CREATEROLE.\n"))
        << run.err;
    EXPECT_EQ(db.connect().exec("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'").integer(0, 0), 0);
}

TEST(ServerInitCommand, AsksForThePasswordOnTheTerminalWithoutEchoingIt)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "Typed-Secret-42");
    db.makeOwner(anna);
    const CliRun run = runOnTerminal({"server-init", "--server", db.tcpAddress(anna)}, "Typed-Secret-42\n");
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Пароль для архива альянса 127.0.0.1/" + db.name() + " (" + anna + "):"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("настроен: таблицы planet и metka"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Typed-Secret"), std::string::npos) << run.out;
}

TEST(ServerInitCommand, NoPasswordAppearsInWhatItPrints)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "right-pw");
    const std::string port = talvir::test::testServer().port;
    struct Case
    {
        const char* name;
        std::string address;
        const char* says;
    };
    const Case cases[] = {
        {"a wrong password in the URI", "postgresql://" + anna + ":Wrong-Secret-7@127.0.0.1:" + port + "/" + db.name(),
         "password authentication failed"},
        {"a wrong password pair", db.tcpAddress(anna) + " password=Wrong-Secret-7", "password authentication failed"},
        {"an unreadable address", "host=127.0.0.1 password Wrong-Secret-7", "адрес не читается"},
        {"a server that is down", "postgresql://" + anna + ":Wrong-Secret-7@127.0.0.1:1/" + db.name(),
         "Connection refused"},
        {"no terminal for the password", db.tcpAddress(anna), "терминала для его ввода нет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliShell noTerminal; // a session of its own has no terminal to ask on
        noTerminal.before = "setsid -w ";
        const CliRun run = runCli({"server-init", "--server", c.address}, noTerminal);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Нет связи с архивом альянса: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Wrong-Secret"), std::string::npos) << run.err;
    }
}
