// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Connection.h"
#include "support/TempDatabase.h"
#include "universe/UniverseEditor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::universe {
namespace {

using storage::OwnPlanetRow;
using storage::UniverseRow;

class UniverseEditorTest : public ::testing::Test
{
  protected:
    void exec(const std::string& sql) { storage::Connection::open(db.path()).exec(sql); }
    std::int64_t count(const std::string& sql)
    {
        auto c = storage::Connection::open(db.path());
        auto st = c.prepare(sql);
        st.step();
        return st.integer(0);
    }
    std::vector<UniverseRow> universes() { return storage::UniverseStore(db.path()).loadUniverses(); }
    std::vector<OwnPlanetRow> planets(std::int64_t uni)
    {
        return storage::UniverseStore(db.path()).loadOwnPlanets(uni);
    }

    static UniverseForm form(const std::string& number)
    {
        UniverseForm f;
        f.number = number;
        f.speed = "1";
        f.jetDrive = "6";
        f.impulseDrive = "4";
        f.hyperspaceDrive = "2";
        return f;
    }
    // Stores universe 3 with two own planets, two reports and one mark, through the editor itself.
    void storeUniverseThree()
    {
        UniverseForm f = form("3");
        f.grid[0] = {"1", "150", "7", "Родина"};
        f.grid[1] = {"1", "11", "8", "Колония"};
        ASSERT_EQ(editor.add(f).kind, Outcome::Kind::Done);
        exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'Враг', 'фарм'), (3, 'Друг', '--'), (4, 'Чужой', '--');"
             "INSERT INTO metka (Metka, Nic, Uni) VALUES ('фарм', 'Враг', 3), ('ноль', 'Кто', 4)");
    }

    test::TempDatabase db;
    UniverseEditor editor{db.path()};
    std::vector<std::string> questions;
    Confirm yes = [this](const std::string& q) {
        questions.push_back(q);
        return true;
    };
    Confirm no = [this](const std::string& q) {
        questions.push_back(q);
        return false;
    };
};

TEST_F(UniverseEditorTest, AddWithOnlyRowFiveStoresOnePlanet)
{
    UniverseForm f = form("5");
    f.redesign = true;
    f.grid[4] = {"1", "11", "8", "Колония"};
    EXPECT_EQ(editor.add(f),
              (Outcome{Outcome::Kind::Done, "Новая вселенная добавлена, и [ 1 ] планет.", "Предупреждение"}));
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"5", "1", "6", "4", "2", "1"}}));
    EXPECT_EQ(planets(5), (std::vector<OwnPlanetRow>{{"1", "11", "8", "Колония"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet WHERE Metal = 0 AND nic = 0"), 1);
}

TEST_F(UniverseEditorTest, AnAddThatLeavesRowsOutSaysWhich)
{
    UniverseForm f = form("5");
    f.grid[0] = {"1", "11", "8", "Колония"};
    f.grid[2] = {"1", "сто", "8", "Луна"};
    f.grid[6] = {"", "", "", "Без координат"};
    EXPECT_EQ(editor.add(f).text, "Новая вселенная добавлена, и [ 1 ] планет.\nСтрока 3: система не число\n"
                                  "Строка 7: галактика не задана, система не задана, позиция не задана");
    EXPECT_EQ(f.grid[2], (OwnPlanetRow{"1", "сто", "8", "Луна"})); // left in the grid to mend
    EXPECT_EQ(planets(5), (std::vector<OwnPlanetRow>{{"1", "11", "8", "Колония"}}));
}

TEST_F(UniverseEditorTest, RefusedAddStoresNothing)
{
    UniverseForm letters = form("5");
    letters.speed = "abc";
    letters.grid[0] = {"1", "11", "8", "Колония"};
    EXPECT_EQ(editor.add(letters),
              (Outcome{Outcome::Kind::Refused, "Не удалось добавить Вселенную.\nСкорость вселенной не число",
                       "Предупреждение"}));
    EXPECT_EQ(letters.speed, "");
    EXPECT_EQ(letters.grid[0], OwnPlanetRow{});

    UniverseForm noRow = form("5");
    noRow.grid[0] = {"1", "11", "8", ""};
    EXPECT_EQ(editor.add(noRow),
              (Outcome{Outcome::Kind::Refused, "Не удалось добавить Вселенную.\nСтрока 1: нет названия планеты",
                       "Предупреждение"}));

    EXPECT_TRUE(universes().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet"), 0);
}

TEST_F(UniverseEditorTest, AddingAnExistingNumberIsRefusedAndKeepsTheStoredOne)
{
    storeUniverseThree();
    UniverseForm again = form("3");
    again.speed = "5";
    again.grid[0] = {"2", "2", "2", "Другая"};
    EXPECT_EQ(editor.add(again).text, "Не удалось добавить Вселенную.\nВселенная с номером 3 уже есть.");
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"3", "1", "6", "4", "2", "0"}}));
    EXPECT_EQ(planets(3), (std::vector<OwnPlanetRow>{{"1", "150", "7", "Родина"}, {"1", "11", "8", "Колония"}}));
}

TEST_F(UniverseEditorTest, DatabaseFailureDuringAddLeavesNoUniverseRow)
{
    exec("CREATE TRIGGER fail AFTER INSERT ON meplanet WHEN NEW.PlanetName = 'Вторая' BEGIN SELECT RAISE(ABORT, 'x'); "
         "END");
    UniverseForm f = form("5");
    f.grid[0] = {"1", "1", "1", "Первая"};
    f.grid[1] = {"1", "1", "2", "Вторая"};
    // The reason is not known (not a taken number): the first line alone.
    EXPECT_EQ(editor.add(f), (Outcome{Outcome::Kind::Refused, "Не удалось добавить Вселенную.", "Предупреждение"}));
    EXPECT_TRUE(universes().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet"), 0);
}

TEST_F(UniverseEditorTest, ChangeAsksThenRewritesUniverseAndPlanetsButKeepsReportsAndMarks)
{
    storeUniverseThree();
    UniverseForm f = form("");
    f.speed = "2";
    f.redesign = true;
    f.grid[0] = {"1", "150", "7", "Родина"};
    f.grid[1] = {"1", "", "8", "Колония"}; // rejected: emptied, not stored
    f.grid[2] = {"2", "20", "3", "Новая"};

    UniverseForm cancelled = f;
    EXPECT_EQ(editor.change(cancelled, "3", no), Outcome{});
    EXPECT_EQ(questions, (std::vector<std::string>{"Изменить 3 Вселенную?"}));
    EXPECT_EQ(planets(3).size(), 2u);
    EXPECT_EQ(universes()[0].speed, "1");

    EXPECT_EQ(editor.change(f, "3", yes),
              (Outcome{Outcome::Kind::Done, "Вселенная изменена\nСтрока 2: система не задана", ""}));
    EXPECT_EQ(f.grid[1], OwnPlanetRow{});
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"3", "2", "6", "4", "2", "1"}}));
    EXPECT_EQ(planets(3), (std::vector<OwnPlanetRow>{{"1", "150", "7", "Родина"}, {"2", "20", "3", "Новая"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 3"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 1);
}

TEST_F(UniverseEditorTest, RefusedOrFailedChangeKeepsTheStoredUniverse)
{
    storeUniverseThree();
    UniverseForm bad = form("");
    bad.jetDrive = "реактивный";
    bad.grid[0] = {"1", "150", "7", "Родина"};
    EXPECT_EQ(editor.change(bad, "3", yes),
              (Outcome{Outcome::Kind::Refused, "Не удалось изменить Вселенную.\nУровень «Реактивный» не число",
                       "Предупреждение"}));
    EXPECT_TRUE(questions.empty()); // refused before the question
    EXPECT_EQ(bad.jetDrive, "");

    exec("CREATE TRIGGER fail AFTER INSERT ON meplanet BEGIN SELECT RAISE(ABORT, 'x'); END");
    UniverseForm good = form("");
    good.speed = "9";
    good.grid[0] = {"5", "5", "5", "Другая"};
    EXPECT_EQ(editor.change(good, "3", yes).text, "Не удалось изменить Вселенную.");
    EXPECT_EQ(universes()[0].speed, "1");
    EXPECT_EQ(planets(3).size(), 2u);
}

TEST_F(UniverseEditorTest, WithNoUniverseChangeAndDeleteDoNothing)
{
    UniverseForm f = form("");
    f.speed = "x";
    const UniverseForm before = f;
    EXPECT_EQ(editor.change(f, "", yes), Outcome{});
    EXPECT_EQ(editor.remove("", yes), Outcome{});
    EXPECT_EQ(f, before);
    EXPECT_TRUE(questions.empty());
}

TEST_F(UniverseEditorTest, DeleteRemovesTheUniverseFromAllFourTablesOnlyOnOk)
{
    storeUniverseThree();
    UniverseForm four = form("4");
    four.grid[0] = {"3", "3", "3", "Четвёртая"};
    ASSERT_EQ(editor.add(four).kind, Outcome::Kind::Done);

    EXPECT_EQ(editor.remove("3", no), Outcome{});
    EXPECT_EQ(universes().size(), 2u);

    EXPECT_EQ(editor.remove("3", yes), (Outcome{Outcome::Kind::Done, "Вселенная удалена", ""}));
    EXPECT_EQ(questions, (std::vector<std::string>{"Удалить 3 Вселенную?", "Удалить 3 Вселенную?"}));
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"4", "1", "6", "4", "2", "0"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet WHERE Uni = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 0);
    // Universe 4 keeps everything.
    EXPECT_EQ(planets(4).size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 4"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 4"), 1);
}

TEST_F(UniverseEditorTest, DeleteOfUniverseAndOwnPlanetsSaysSoAndLeavesReportsAndMarks)
{
    storeUniverseThree();
    EXPECT_EQ(editor.remove("3", yes, storage::DeletedRows::UniverseAndOwnPlanets),
              (Outcome{Outcome::Kind::Done, "Вселенная удалена", ""}));
    EXPECT_EQ(questions, (std::vector<std::string>{"Удалить 3 Вселенную?\nИз локального архива удалятся только "
                                                   "вселенная и её свои планеты; архив альянса не изменится."}));
    EXPECT_TRUE(universes().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet WHERE Uni = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 3"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 1);
}

TEST_F(UniverseEditorTest, FailedDeleteLeavesAllFourTablesAndSaysSo)
{
    storeUniverseThree();
    exec("CREATE TRIGGER fail BEFORE DELETE ON metka BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_EQ(editor.remove("3", yes),
              (Outcome{Outcome::Kind::Refused, "Не удалось удалить Вселенную.", "Предупреждение"}));
    EXPECT_EQ(universes().size(), 1u);
    EXPECT_EQ(planets(3).size(), 2u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 3"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 1);
}

TEST_F(UniverseEditorTest, LoadsEveryUniverseAndEveryOwnPlanet)
{
    for (int n = 12; n >= 1; --n) {
        UniverseForm f = form(std::to_string(n));
        f.grid[0] = {"1", "1", std::to_string(n), "П"};
        ASSERT_EQ(editor.add(f).kind, Outcome::Kind::Done);
    }
    std::vector<OwnPlanetRow> eleven;
    for (int p = 1; p <= 11; ++p)
        eleven.push_back({"2", "2", std::to_string(p), "Планета " + std::to_string(p)});
    storage::UniverseStore(db.path()).replaceUniverse({"7", "1", "1", "1", "1", "0"}, eleven);

    const auto loaded = editor.loadUniverses();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 12u);
    EXPECT_EQ(loaded->front().number, "1");
    EXPECT_EQ(loaded->back().number, "12");
    EXPECT_EQ(editor.loadOwnPlanets("7"), eleven);
    EXPECT_EQ(editor.loadOwnPlanets(""), std::vector<OwnPlanetRow>{});
}

TEST_F(UniverseEditorTest, UnreadableArchiveLoadsNothing)
{
    exec("DROP TABLE uni; DROP TABLE meplanet");
    EXPECT_EQ(editor.loadUniverses(), std::nullopt);
    EXPECT_EQ(editor.loadOwnPlanets("3"), std::nullopt);
}

TEST_F(UniverseEditorTest, MarksOfTheSelectedUniverse)
{
    // No mark yet: nothing loaded, and the default mark is there for the next load.
    EXPECT_TRUE(editor.loadMarks("3").empty());
    EXPECT_EQ(editor.loadMarks("3"), (intake::MarkList{{"--", "Метка по умолчанию"}}));

    exec("INSERT INTO metka (Metka, Nic, Uni) VALUES ('фарм', 'Враг', 3), ('ябеда', 'Сосед', 3), ('x', 'y', 4)");
    EXPECT_EQ(editor.loadMarks("3"),
              (intake::MarkList{{"ябеда", "Сосед"}, {"фарм", "Враг"}, {"--", "Метка по умолчанию"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 3);

    exec("DROP TABLE metka");
    EXPECT_TRUE(editor.loadMarks("3").empty());
}

} // namespace
} // namespace talvir::universe
