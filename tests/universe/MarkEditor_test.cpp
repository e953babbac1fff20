// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Connection.h"
#include "support/TempDatabase.h"
#include "universe/MarkEditor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::universe {
namespace {

using Items = std::vector<std::string>;

class MarkEditorTest : public ::testing::Test
{
  protected:
    void exec(const std::string& sql) { storage::Connection::openExisting(db.path()).exec(sql); }
    std::string rows(const std::string& table, const std::string& columns)
    {
        auto c = storage::Connection::openExisting(db.path());
        auto st = c.prepare("SELECT coalesce(group_concat(" + columns + ", ','), '') FROM (SELECT * FROM " + table +
                            " ORDER BY rowid)");
        st.step();
        return st.text(0);
    }
    std::string metka() { return rows("metka", "Nic || '=' || Metka || '@' || Uni"); }
    std::string reports() { return rows("planet", "nic || '=' || metka || '@' || Uni"); }
    // A write to the reports is refused from here on, as a file that cannot be written refuses it; the mark
    // row is written before, so what survives shows whether the transaction was rolled back.
    void refuseReportWrites()
    {
        exec("CREATE TRIGGER refuse_planet BEFORE UPDATE ON planet BEGIN SELECT RAISE(ABORT, 'read-only'); END;");
    }

    test::TempDatabase db;
    MarkEditor editor{db.path()};
};

TEST_F(MarkEditorTest, FirstLoadOfAnEmptyUniverseListsNothingAndWritesTheDefaultRowForTheNext)
{
    const MarkLoad first = editor.load("3", {}, "");
    EXPECT_FALSE(first.loaded);
    EXPECT_TRUE(first.items.empty());
    EXPECT_EQ(metka(), "Метка по умолчанию=--@3");

    const MarkLoad second = editor.load("3", first.marks, "Аня");
    EXPECT_TRUE(second.loaded);
    EXPECT_EQ(second.items, Items{"--"});
    EXPECT_EQ(second.marks, (intake::MarkList{{"--", "Метка по умолчанию"}}));
    EXPECT_EQ(metka(), "Метка по умолчанию=--@3"); // loading again adds nothing
}

TEST_F(MarkEditorTest, EmptyUniverseWithThePlayerAmongThePreviousPairsGetsTheDefaultRowToo)
{
    // The previous pairs came from another universe: the default row is written all the same, so the next
    // load lists "--" and no longer rewrites.
    const intake::MarkList previous{{"фарм", "Аня"}};
    const MarkLoad load = editor.load("4", previous, "Аня");
    EXPECT_EQ(load.defaultRow, DefaultMarkRow::Rewrite);
    EXPECT_EQ(load.marks, previous);
    EXPECT_TRUE(load.items.empty());
    EXPECT_EQ(metka(), "Метка по умолчанию=--@4");

    const MarkLoad again = editor.load("4", load.marks, "Аня");
    EXPECT_TRUE(again.loaded);
    EXPECT_EQ(again.items, Items{"--"});
    EXPECT_EQ(again.defaultRow, DefaultMarkRow::None);
    EXPECT_EQ(metka(), "Метка по умолчанию=--@4");
}

TEST_F(MarkEditorTest, GivingAndDeletingTellWhatHappened)
{
    exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'О''Нил', '--'), (3, 'Вася', '--'), (5, 'О''Нил', '--');");
    EXPECT_EQ(editor.give("3", "О'Нил", "д'Арк", {}),
              (Outcome{Outcome::Kind::Done, "Новая метка добавлена.", "Предупреждение"}));
    EXPECT_EQ(metka(), "О'Нил=д'Арк@3");
    EXPECT_EQ(reports(), "О'Нил=д'Арк@3,Вася=--@3,О'Нил=--@5");

    EXPECT_EQ(editor.remove("3", "д'Арк"), (Outcome{Outcome::Kind::Done, "Метка удалена.", "Предупреждение"}));
    EXPECT_EQ(metka(), "");
    EXPECT_EQ(reports(), "О'Нил=--@3,Вася=--@3,О'Нил=--@5");

    // Gone now, and never there in universe 5: nothing carries it, and saying "deleted" would be untrue.
    const Outcome notFound{Outcome::Kind::Refused, "Метка не найдена.", "Предупреждение"};
    EXPECT_EQ(editor.remove("3", "д'Арк"), notFound);
    EXPECT_EQ(editor.remove("5", "фарм"), notFound);
    EXPECT_EQ(reports(), "О'Нил=--@3,Вася=--@3,О'Нил=--@5");
}

TEST_F(MarkEditorTest, APlayerThePairsKnowWithoutARowInThisUniverseGetsOne)
{
    // The pairs are another universe's: the rewrite has nothing to rewrite, so the row is appended.
    editor.give("3", "Аня", "фарм", {{"цель", "Аня"}});
    EXPECT_EQ(metka(), "Аня=фарм@3");
}

TEST_F(MarkEditorTest, FailuresChangeNeitherTableAndSaySo)
{
    exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'Вася', 'старая'), (3, 'Петя', '--');"
         "INSERT INTO metka (Metka, Nic, Uni) VALUES ('старая', 'Вася', 3);");
    refuseReportWrites();
    EXPECT_EQ(editor.give("3", "Вася", "новая", {{"старая", "Вася"}}),
              (Outcome{Outcome::Kind::Refused, "Не удалось добавить метку.", "Предупреждение"}));
    EXPECT_EQ(editor.give("3", "Петя", "новая", {}).kind, Outcome::Kind::Refused);
    EXPECT_EQ(editor.remove("3", "старая"),
              (Outcome{Outcome::Kind::Refused, "Не удалось удалить метку.", "Предупреждение"}));
    EXPECT_EQ(metka(), "Вася=старая@3");
    EXPECT_EQ(reports(), "Вася=старая@3,Петя=--@3");

    // Without a universe nothing is written at all.
    EXPECT_EQ(editor.give("", "Вася", "новая", {}).kind, Outcome::Kind::Refused);
    EXPECT_EQ(editor.load("", {}, "").defaultRow, DefaultMarkRow::None);
    EXPECT_EQ(metka(), "Вася=старая@3");

    // An archive that cannot be read loads nothing and says it could not read, which an empty one does not.
    const MarkLoad unreadable = MarkEditor(db.directory() / "missing.mdb").load("3", {{"фарм", "Аня"}}, "");
    EXPECT_TRUE(unreadable.unreadable);
    EXPECT_TRUE(unreadable.items.empty());
    EXPECT_EQ(unreadable.marks, (intake::MarkList{{"фарм", "Аня"}}));
    EXPECT_FALSE(editor.load("3", {}, "").unreadable);
}

} // namespace
} // namespace talvir::universe
