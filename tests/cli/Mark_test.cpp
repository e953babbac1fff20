// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli mark, run as a user runs it: the built program on a temporary archive, its exit code, both
// output streams and what the archive then holds.
#include "storage/Connection.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

namespace fs = std::filesystem;

const std::string kUsage = "Использование: talvir-cli mark --db PATH --uni N (--player NICK --set MARK | --delete MARK "
                           "| --list) [--server ADDRESS]\n";

using test::CliRun;

class MarkCommand : public ::testing::Test
{
  protected:
    // talvir-cli mark --db <archive> with `args`; standard output to `out` (a file of the scratch directory
    // when empty).
    CliRun mark(const std::vector<std::string>& args, const std::string& out = "")
    {
        std::vector<std::string> line = {"mark", "--db", db.path().string()};
        line.insert(line.end(), args.begin(), args.end());
        return test::runCli(line, "", out);
    }
    CliRun inUni3(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--uni", "3"});
        return mark(args);
    }
    void exec(const std::string& sql) { storage::Connection::openExisting(db.path()).exec(sql); }
    // Rows as "nickname=mark@universe" in the order they were written.
    std::string rows(const std::string& table, const std::string& nick, const std::string& markColumn)
    {
        auto c = storage::Connection::openExisting(db.path());
        auto st = c.prepare("SELECT coalesce(group_concat(" + nick + " || '=' || " + markColumn +
                            " || '@' || Uni, ','), '') FROM (SELECT * FROM " + table + " ORDER BY rowid)");
        st.step();
        return st.text(0);
    }
    std::string marks() { return rows("metka", "Nic", "Metka"); }
    std::string reports() { return rows("planet", "nic", "metka"); }

    test::TempDatabase db;
};

TEST_F(MarkCommand, ListingLoadsAsTheDialogDoesTheDefaultMarkComesFromTheNextLoad)
{
    const CliRun first = inUni3({"--list"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3");
    const CliRun second = inUni3({"--list"});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.out, "--\n");
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3");
}

TEST_F(MarkCommand, GivesAndRewritesAMarkAndListsEachMarkOnceEscaped)
{
    exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'О''Нил', '--'), (3, 'Вася', '--'), (5, 'О''Нил', '--');");
    const CliRun given = inUni3({"--player", "О'Нил", "--set", "не 'трогать'"});
    EXPECT_EQ(given.code, 0) << given.err;
    EXPECT_EQ(given.out, "Новая метка добавлена.\n");
    EXPECT_EQ(given.err, "");
    // The load before it gave the empty universe its default row, as opening the dialog does.
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3,О'Нил=не 'трогать'@3");
    EXPECT_EQ(reports(), "О'Нил=не 'трогать'@3,Вася=--@3,О'Нил=--@5");

    // The player's row is rewritten, not doubled; "--" as a value is a mark, not an option.
    EXPECT_EQ(inUni3({"--player=О'Нил", "--set", "--"}).code, 0);
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3,О'Нил=--@3");
    EXPECT_EQ(reports(), "О'Нил=--@3,Вася=--@3,О'Нил=--@5");

    EXPECT_EQ(inUni3({"--set", "a\tb\\c\nd", "--player", "Вася"}).out, "Новая метка добавлена.\n");
    EXPECT_EQ(inUni3({"--player", "Петя", "--set="}).code, 0); // stored as given, also empty
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3,О'Нил=--@3,Вася=a\tb\\c\nd@3,Петя=@3");
    EXPECT_EQ(inUni3({"--player", "Гена", "--set", "--"}).code, 0);

    const CliRun listed = inUni3({"--list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, "a\\tb\\\\c\\nd\n--\n\n");
}

TEST_F(MarkCommand, DeletingAMarkClearsEveryPlayerOfTheUniverse)
{
    exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'Аня', 'фарм'), (3, 'Боря', 'фарм'), (5, 'Аня', 'фарм');"
         "INSERT INTO metka (Metka, Nic, Uni) VALUES ('фарм', 'Аня', 3), ('цель', 'Вова', 3), ('фарм', 'Боря', 3),"
         " ('фарм', 'Аня', 5);");
    EXPECT_EQ(inUni3({"--list"}).out, "цель\nфарм\n");
    const CliRun deleted = inUni3({"--delete", "фарм"});
    EXPECT_EQ(deleted.code, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Метка удалена.\n");
    EXPECT_EQ(marks(), "Вова=цель@3,Аня=фарм@5");
    EXPECT_EQ(reports(), "Аня=--@3,Боря=--@3,Аня=фарм@5");
    EXPECT_EQ(inUni3({"--list"}).out, "цель\n");

    // Deleted already, or only another universe's: nothing carries it, so it is not found.
    for (const char* universe : {"3", "4"}) {
        SCOPED_TRACE(universe);
        const CliRun unknown = mark({"--uni", universe, "--delete", "фарм"});
        EXPECT_EQ(unknown.code, 1);
        EXPECT_EQ(unknown.out, "");
        EXPECT_EQ(unknown.err, "Метка не найдена.\n");
    }
    EXPECT_EQ(reports(), "Аня=--@3,Боря=--@3,Аня=фарм@5");
}

TEST_F(MarkCommand, FailuresGoToStandardErrorWithExitOneAndChangeNothing)
{
    exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'Вася', 'старая');"
         "INSERT INTO metka (Metka, Nic, Uni) VALUES ('старая', 'Вася', 3);");
    // Another program is writing to the archive: the marks can be read, not changed.
    storage::Connection writer = storage::Connection::openExisting(db.path());
    writer.exec("BEGIN IMMEDIATE");
    const CliRun give = inUni3({"--player", "Вася", "--set", "новая"});
    EXPECT_EQ(give.code, 1);
    EXPECT_EQ(give.out, "");
    EXPECT_EQ(give.err, "Не удалось добавить метку.\n");
    const CliRun remove = inUni3({"--delete", "старая"});
    EXPECT_EQ(remove.code, 1);
    EXPECT_EQ(remove.out, "");
    EXPECT_EQ(remove.err, "Не удалось удалить метку.\n");
    writer.exec("ROLLBACK");
    EXPECT_EQ(marks(), "Вася=старая@3");
    EXPECT_EQ(reports(), "Вася=старая@3");

    // Output that cannot be written is a failure too.
    const CliRun full = mark({"--uni", "3", "--list"}, "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "Не удалось записать стандартный вывод.\n");
}

TEST_F(MarkCommand, WrongArgumentsShowTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--list"},                                                 // no universe
        {"--uni", "abc", "--list"},                                 // not a universe number
        {"--uni", "3"},                                             // no action
        {"--uni", "3", "--set", "фарм"},                            // a mark for nobody
        {"--uni", "3", "--player", "Вася"},                         // a player without a mark
        {"--uni", "3", "--player", "Вася", "--set", "a", "--list"}, // two actions
        {"--uni", "3", "--delete", "a", "--delete", "b"},           // repeated
        {"--uni", "3", "--list", "--list"},                         // repeated
        {"--uni", "3", "--list", "extra"},                          // stray argument
        {"--uni", "3", "--list", "--colour", "red"},                // unknown option
        {"--uni", "3", "--delete"},                                 // value missing
    };
    for (const auto& args : cases) {
        std::string name;
        for (const auto& a : args)
            name += a + " ";
        SCOPED_TRACE(name);
        const CliRun run = mark(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, kUsage);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(marks(), ""); // nothing was loaded, so nothing was written
}

} // namespace
} // namespace talvir
