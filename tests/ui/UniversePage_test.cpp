// SPDX-License-Identifier: GPL-3.0-or-later
// The universe tab as the user meets it: typing into the boxes, pressing the buttons, answering the
// questions, and what the tab, the session, the messages and the archive show afterwards.
#include "storage/Connection.h"
#include "ui/FakePorts.h"
#include "ui/PageFixture.h"
#include "ui/pages/UniversePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

using storage::OwnPlanetRow;
using storage::UniverseRow;

// Notes whether the busy pointer was on whenever the user was asked or told something.
class RecordingPrompter : public testing::FakePrompter
{
  public:
    void inform(const QString& text, const QString& title) override
    {
        busyWhenShown.push_back(QApplication::overrideCursor() != nullptr);
        FakePrompter::inform(text, title);
    }
    Answer ask(const QString& text, const QString& title) override
    {
        busyWhenShown.push_back(QApplication::overrideCursor() != nullptr);
        return FakePrompter::ask(text, title);
    }
    std::vector<bool> busyWhenShown;
};

const QString kAddButton = QStringLiteral("addUniverseButton");
const QString kChangeButton = QStringLiteral("changeUniverseButton");
const QString kDeleteButton = QStringLiteral("deleteUniverseButton");
const QString kSelectButton = QStringLiteral("selectUniverseButton");

class UniversePageTest : public testing::PageTest<RecordingPrompter>
{
  protected:
    UniversePageTest() { page.show(); }

    template <class T = QLineEdit> T* find(const QString& name)
    {
        auto* w = page.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* grid(const char* column, int row) { return find(QString::fromLatin1(column) + QString::number(row)); }
    void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // QTest::keyClicks knows Latin-1 only; Cyrillic is typed as key events that carry their text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void type(const QString& name, const QString& text) { type(find(name), text); }
    void typeRow(int row, const QString& g, const QString& s, const QString& p, const QString& name)
    {
        type(grid("gridGalaxy", row), g);
        type(grid("gridSystem", row), s);
        type(grid("gridPlanet", row), p);
        type(grid("gridName", row), name);
    }
    QStringList row(int r)
    {
        return {grid("gridGalaxy", r)->text(), grid("gridSystem", r)->text(), grid("gridPlanet", r)->text(),
                grid("gridName", r)->text()};
    }
    void typeSettings(const QString& speed, const QString& jet, const QString& impulse, const QString& hyper)
    {
        type(QStringLiteral("Text26"), speed);
        type(QStringLiteral("jetDriveLevel"), jet);
        type(QStringLiteral("impulseDriveLevel"), impulse);
        type(QStringLiteral("hyperspaceDriveLevel"), hyper);
    }
    // A user can press only a button that is on screen.
    void press(const QString& name)
    {
        auto* b = find<QPushButton>(name);
        ASSERT_TRUE(b->isVisible()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Names of the four buttons that are on screen.
    QStringList visibleButtons()
    {
        QStringList out;
        for (const QString& n : {kAddButton, kChangeButton, kDeleteButton, kSelectButton})
            if (find<QPushButton>(n)->isVisibleTo(&page))
                out << n;
        return out;
    }
    bool numberBoxShown() { return find(QStringLiteral("Text24"))->isVisibleTo(&page); }
    bool selectorShown() { return find<QComboBox>(QStringLiteral("Combo8"))->isVisibleTo(&page); }
    QStringList selectorItems()
    {
        QStringList out;
        auto* c = find<QComboBox>(QStringLiteral("Combo8"));
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    std::vector<UniverseRow> universes() { return storage::UniverseStore(db.path()).loadUniverses(); }
    std::vector<OwnPlanetRow> planets(std::int64_t uni)
    {
        return storage::UniverseStore(db.path()).loadOwnPlanets(uni);
    }
    void store(const UniverseRow& u, const std::vector<OwnPlanetRow>& p)
    {
        storage::UniverseStore(db.path()).insertUniverse(u, p);
    }
    std::int64_t count(const std::string& sql)
    {
        auto c = storage::Connection::open(db.path());
        auto st = c.prepare(sql);
        st.step();
        return st.integer(0);
    }
    static Shown inform(const QString& text, const QString& title = QString())
    {
        return {Shown::Kind::Inform, title, text};
    }
    static Shown ask(const QString& text) { return {Shown::Kind::Ask, QString(), text}; }

    const QString kWarning = QStringLiteral("Предупреждение");
    UniversePage page{session, ports};
    QSignalSpy tabs{&page, &UniversePage::tabsRequested};
    QSignalSpy loaded{&page, &UniversePage::universeLoaded};
    QSignalSpy selected{&page, &UniversePage::universeSelected};
};

void expectTabs(const QSignalSpy& spy, int index, QList<int> enabled, int front)
{
    ASSERT_GT(spy.size(), index);
    EXPECT_EQ(spy.at(index).at(0).value<QList<int>>(), enabled);
    EXPECT_EQ(spy.at(index).at(1).toInt(), front);
}

TEST_F(UniversePageTest, EmptyArchiveAsksForAUniverseInAddMode)
{
    page.uniLoad();
    expectShown({inform(QStringLiteral("Для начала работы добавьте новую вселенную!"))});
    ASSERT_EQ(tabs.size(), 1);
    expectTabs(tabs, 0, {7}, 7);
    EXPECT_TRUE(numberBoxShown());
    EXPECT_FALSE(selectorShown());
    EXPECT_EQ(visibleButtons(), QStringList{kAddButton});
    EXPECT_TRUE(session.universeNumber.isEmpty());
}

TEST_F(UniversePageTest, AddWithOnlyRowFiveStoresOnePlanetAndLoadsTheUniverse)
{
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Add);
    type(QStringLiteral("Text24"), QStringLiteral("5"));
    typeSettings(QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("0"));
    QTest::mouseClick(find<QCheckBox>(QStringLiteral("Check1")), Qt::LeftButton);
    EXPECT_TRUE(session.redesign);
    typeRow(5, QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("8"), QStringLiteral("Колония"));
    loaded.clear();
    press(kAddButton);

    expectShown({inform(QStringLiteral("Для начала работы добавьте новую вселенную!")),
                 inform(QStringLiteral("Новая вселенная добавлена, и [ 1 ] планет."), kWarning)});
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"5", "1", "6", "4", "0", "1"}}));
    EXPECT_EQ(planets(5), (std::vector<OwnPlanetRow>{{"1", "11", "8", "Колония"}}));
    EXPECT_EQ(prompter.busyWhenShown, (std::vector<bool>{false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // UniLoad: the new universe is chosen, its planet stands in the first grid row, select mode.
    EXPECT_EQ(loaded.size(), 1);
    expectTabs(tabs, tabs.size() - 1, {7}, 7);
    EXPECT_EQ(selectorItems(), QStringList{QStringLiteral("5")});
    EXPECT_FALSE(numberBoxShown());
    EXPECT_TRUE(selectorShown());
    EXPECT_EQ(visibleButtons(), QStringList{kSelectButton});
    EXPECT_EQ(row(1), (QStringList{"1", "11", "8", QStringLiteral("Колония")}));
    EXPECT_EQ(row(5), (QStringList{"", "", "", ""}));
    EXPECT_EQ(session.universeNumber, QStringLiteral("5"));
    EXPECT_EQ(session.universe, (UniverseRow{"5", "1", "6", "4", "0", "1"}));
    EXPECT_EQ(session.ownPlanets, (std::vector<OwnPlanetRow>{{"1", "11", "8", "Колония"}}));
    EXPECT_TRUE(session.redesign);
}

TEST_F(UniversePageTest, RejectedRowsAndLettersInSpeedRefuseTheAdd)
{
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Add);
    type(QStringLiteral("Text24"), QStringLiteral("5"));
    typeSettings(QStringLiteral("быстро"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("0"));
    typeRow(1, QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("8"), QStringLiteral("Колония"));
    typeRow(2, QString(), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("Без галактики"));
    typeRow(3, QStringLiteral("x"), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("Буквы"));
    press(kAddButton);

    expectShown({inform(QStringLiteral("Для начала работы добавьте новую вселенную!")),
                 inform(QStringLiteral("Не удалось добавить Вселенную.\nСкорость вселенной не число\n"
                                       "Строка 2: галактика не задана\nСтрока 3: галактика не число"),
                        kWarning)});
    EXPECT_EQ(find(QStringLiteral("Text26"))->text(), QString());
    EXPECT_EQ(find(QStringLiteral("Text24"))->text(), QStringLiteral("5"));
    EXPECT_EQ(row(1), (QStringList{"", "", "", ""})); // taken before the refusal, not put back
    EXPECT_EQ(row(2), (QStringList{"", "12", "3", QStringLiteral("Без галактики")}));
    EXPECT_EQ(row(3), (QStringList{"x", "12", "3", QStringLiteral("Буквы")}));
    EXPECT_TRUE(universes().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM meplanet"), 0);
    EXPECT_EQ(visibleButtons(), QStringList{kAddButton}); // still adding
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UniversePageTest, AddingAnExistingNumberIsRefused)
{
    store({"3", "1", "1", "1", "1", "0"}, {{"1", "150", "7", "Родина"}});
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Add);
    type(QStringLiteral("Text24"), QStringLiteral("3"));
    typeSettings(QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"));
    typeRow(1, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Другая"));
    press(kAddButton);

    expectShown({inform(QStringLiteral("Не удалось добавить Вселенную.\nВселенная с номером 3 уже есть."), kWarning)});
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"3", "1", "1", "1", "1", "0"}}));
    EXPECT_EQ(planets(3), (std::vector<OwnPlanetRow>{{"1", "150", "7", "Родина"}}));
}

TEST_F(UniversePageTest, AddModeEmptiesEveryBoxButKeepsTheCheckBox)
{
    store({"3", "2", "6", "4", "1", "1"}, {{"1", "150", "7", "Родина"}, {"1", "11", "8", "Колония"}});
    page.uniLoad();
    EXPECT_EQ(row(2), (QStringList{"1", "11", "8", QStringLiteral("Колония")}));
    type(QStringLiteral("Text24"), QStringLiteral("77")); // hidden box, still emptied
    page.enterMode(UniversePage::Mode::Add);

    expectTabs(tabs, tabs.size() - 1, {7}, 7);
    EXPECT_TRUE(numberBoxShown());
    EXPECT_FALSE(selectorShown());
    EXPECT_EQ(visibleButtons(), QStringList{kAddButton});
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(row(r), (QStringList{"", "", "", ""})) << r;
    for (const char* name : {"Text24", "Text26", "jetDriveLevel", "impulseDriveLevel", "hyperspaceDriveLevel"})
        EXPECT_EQ(find(QString::fromLatin1(name))->text(), QString()) << name;
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
}

TEST_F(UniversePageTest, ChangeEmptiesARejectedRowAndStoresTheRest)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}, {"1", "11", "8", "Колония"}});
    storage::Connection::open(db.path()).exec("INSERT INTO planet (Uni, nic, metka) VALUES (3, 'Враг', 'фарм');"
                                              "INSERT INTO metka (Metka, Nic, Uni) VALUES ('фарм', 'Враг', 3)");
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Change);
    EXPECT_EQ(visibleButtons(), QStringList{kChangeButton});
    EXPECT_TRUE(selectorShown());
    type(QStringLiteral("Text26"), QStringLiteral("2"));
    type(grid("gridSystem", 2), QString());
    typeRow(3, QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("4"), QStringLiteral("Новая"));

    prompter.answers = {Answer::Cancel};
    press(kChangeButton);
    expectShown({ask(QStringLiteral("Изменить 3 Вселенную?"))});
    EXPECT_EQ(universes()[0].speed, "1");
    EXPECT_EQ(planets(3).size(), 2u);
    EXPECT_EQ(row(2), (QStringList{"", "", "", ""})); // emptied before the question

    typeRow(2, QString(), QStringLiteral("11"), QStringLiteral("8"), QStringLiteral("Колония"));
    prompter.answers = {Answer::Ok};
    press(kChangeButton);
    expectShown({ask(QStringLiteral("Изменить 3 Вселенную?")), ask(QStringLiteral("Изменить 3 Вселенную?")),
                 inform(QStringLiteral("Вселенная изменена\nСтрока 2: галактика не задана"))});
    EXPECT_EQ(prompter.busyWhenShown, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"3", "2", "6", "4", "2", "0"}}));
    EXPECT_EQ(planets(3), (std::vector<OwnPlanetRow>{{"1", "150", "7", "Родина"}, {"4", "40", "4", "Новая"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet WHERE Uni = 3"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 3"), 1);
    // Reloaded: the two stored planets fill rows 1 and 2, select mode again.
    EXPECT_EQ(row(2), (QStringList{"4", "40", "4", QStringLiteral("Новая")}));
    EXPECT_EQ(row(3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(visibleButtons(), QStringList{kSelectButton});
    EXPECT_EQ(session.universe.speed, "2");
    EXPECT_EQ(session.ownPlanets.size(), 2u);
}

TEST_F(UniversePageTest, ChangeWithABadLevelIsRefusedWithoutAQuestion)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Change);
    type(QStringLiteral("impulseDriveLevel"), QStringLiteral("много"));
    press(kChangeButton);
    expectShown({inform(QStringLiteral("Не удалось изменить Вселенную.\nУровень «Импульстный» не число"), kWarning)});
    EXPECT_EQ(find(QStringLiteral("impulseDriveLevel"))->text(), QString());
    EXPECT_EQ(universes()[0].impulseDrive, "4");
    EXPECT_EQ(visibleButtons(), QStringList{kChangeButton});
}

TEST_F(UniversePageTest, DeleteOnlyOnOkAndThenShowsTheNextUniverse)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    store({"4", "3", "1", "1", "1", "1"}, {{"2", "20", "2", "Четвёртая"}});
    storage::Connection::open(db.path()).exec(
        "INSERT INTO planet (Uni, nic, metka) VALUES (3, 'a', '--'), (4, 'b', '--')");
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Delete);
    EXPECT_EQ(visibleButtons(), QStringList{kDeleteButton});

    prompter.answers = {Answer::Cancel};
    press(kDeleteButton);
    expectShown({ask(QStringLiteral("Удалить 3 Вселенную?"))});
    EXPECT_EQ(universes().size(), 2u);
    EXPECT_EQ(visibleButtons(), QStringList{kDeleteButton});

    prompter.answers = {Answer::Ok};
    press(kDeleteButton);
    expectShown({ask(QStringLiteral("Удалить 3 Вселенную?")), ask(QStringLiteral("Удалить 3 Вселенную?")),
                 inform(QStringLiteral("Вселенная удалена"))});
    EXPECT_EQ(universes(), (std::vector<UniverseRow>{{"4", "3", "1", "1", "1", "1"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM planet"), 1);
    EXPECT_EQ(selectorItems(), QStringList{QStringLiteral("4")});
    EXPECT_EQ(row(1), (QStringList{"2", "20", "2", QStringLiteral("Четвёртая")}));
    EXPECT_EQ(find(QStringLiteral("Text26"))->text(), QStringLiteral("3"));
    EXPECT_EQ(session.universeNumber, QStringLiteral("4"));
    EXPECT_EQ(visibleButtons(), QStringList{kSelectButton});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UniversePageTest, DeletingTheLastUniverseBringsBackAddMode)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Delete);
    prompter.answers = {Answer::Ok};
    loaded.clear();
    press(kDeleteButton);
    expectShown({ask(QStringLiteral("Удалить 3 Вселенную?")), inform(QStringLiteral("Вселенная удалена")),
                 inform(QStringLiteral("Для начала работы добавьте новую вселенную!"))});
    EXPECT_TRUE(universes().empty());
    EXPECT_TRUE(numberBoxShown());
    EXPECT_FALSE(selectorShown());
    EXPECT_EQ(visibleButtons(), QStringList{kAddButton});
    EXPECT_TRUE(selectorItems().isEmpty());
    // Nothing of the deleted universe is left on the tab or in the session.
    EXPECT_EQ(row(1), (QStringList{"", "", "", ""}));
    EXPECT_EQ(find(QStringLiteral("Text26"))->text(), QString());
    EXPECT_TRUE(session.universeNumber.isEmpty());
    EXPECT_TRUE(session.ownPlanets.empty());
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(UniversePageTest, WithNoUniverseChangeDeleteAndSelectSwitchModeAndDoNothing)
{
    page.uniLoad();
    prompter.shown.clear();
    struct Case
    {
        UniversePage::Mode mode;
        QString button;
    };
    for (const Case& c :
         {Case{UniversePage::Mode::Change, kChangeButton}, Case{UniversePage::Mode::Delete, kDeleteButton},
          Case{UniversePage::Mode::Select, kSelectButton}}) {
        SCOPED_TRACE(c.button.toStdString());
        tabs.clear();
        page.enterMode(c.mode);
        ASSERT_EQ(tabs.size(), 1);
        expectTabs(tabs, 0, {7}, 7);
        EXPECT_TRUE(selectorShown());
        EXPECT_EQ(visibleButtons(), QStringList{c.button});
        press(c.button);
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(tabs.size(), 1);
        EXPECT_EQ(selected.size(), 0);
    }
    EXPECT_TRUE(universes().empty());
}

TEST_F(UniversePageTest, ChoosingAUniverseLoadsItsPlanetsAndValues)
{
    std::vector<OwnPlanetRow> eleven;
    for (int p = 1; p <= 11; ++p)
        eleven.push_back({"2", std::to_string(100 + p), std::to_string(p), "Планета " + std::to_string(p)});
    store({"1", "1", "6", "4", "2", "0"}, {{"1", "11", "8", "Колония"}, {"1", "12", "9", "Вторая"}});
    store({"2", "5", "10", "8", "6", "1"}, eleven);
    store({"3", "2", "1", "1", "1", "0"}, {});
    page.uniLoad();
    EXPECT_EQ(selectorItems(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(session.universeNumber, QStringLiteral("1"));
    EXPECT_EQ(row(2), (QStringList{"1", "12", "9", QStringLiteral("Вторая")}));

    auto* selector = find<QComboBox>(QStringLiteral("Combo8"));
    page.enterMode(UniversePage::Mode::Change); // the choice counts in every mode
    loaded.clear();
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(session.universeNumber, QStringLiteral("2"));
    EXPECT_EQ(session.ownPlanets, eleven); // every stored planet, the grid shows nine
    EXPECT_EQ(row(9), (QStringList{"2", "109", "9", QStringLiteral("Планета 9")}));
    EXPECT_EQ(find(QStringLiteral("Text26"))->text(), QStringLiteral("5"));
    EXPECT_EQ(find(QStringLiteral("jetDriveLevel"))->text(), QStringLiteral("10"));
    EXPECT_EQ(find(QStringLiteral("impulseDriveLevel"))->text(), QStringLiteral("8"));
    EXPECT_EQ(find(QStringLiteral("hyperspaceDriveLevel"))->text(), QStringLiteral("6"));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    EXPECT_TRUE(session.redesign);

    // A universe without own planets still shows its speed, levels and flag, and no stale planet.
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(session.universeNumber, QStringLiteral("3"));
    EXPECT_TRUE(session.ownPlanets.empty());
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(row(r), (QStringList{"", "", "", ""})) << r;
    EXPECT_EQ(find(QStringLiteral("Text26"))->text(), QStringLiteral("2"));
    EXPECT_EQ(find(QStringLiteral("jetDriveLevel"))->text(), QStringLiteral("1"));
    EXPECT_FALSE(session.redesign);
    EXPECT_EQ(session.universe, (UniverseRow{"3", "2", "1", "1", "1", "0"}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(UniversePageTest, TheCheckBoxCountsAtEveryToggle)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    page.uniLoad();
    auto* check = find<QCheckBox>(QStringLiteral("Check1"));
    EXPECT_FALSE(session.redesign);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(session.redesign);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(session.redesign);
}

TEST_F(UniversePageTest, SelectOpensTheWorkingTabsWithTheUniversesMarks)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    store({"4", "1", "6", "4", "2", "0"}, {{"1", "150", "8", "Другая"}});
    storage::Connection::open(db.path()).exec(
        "INSERT INTO metka (Metka, Nic, Uni) VALUES ('фарм', 'Враг', 3), ('ябеда', 'Сосед', 3), ('x', 'y', 4)");
    page.uniLoad();
    std::vector<std::string> order;
    QObject::connect(&page, &UniversePage::tabsRequested, &page, [&](QList<int> enabled, int) {
        order.push_back(enabled == QList<int>{0, 1, 2, 3} ? "tabs" : "?");
    });
    QObject::connect(&page, &UniversePage::universeSelected, &page, [&] {
        order.push_back("selected");
        EXPECT_EQ(session.marks, (intake::MarkList{{"ябеда", "Сосед"}, {"фарм", "Враг"}}));
    });
    tabs.clear();
    press(kSelectButton);
    EXPECT_EQ(order, (std::vector<std::string>{"tabs", "selected"}));
    expectTabs(tabs, 0, {0, 1, 2, 3}, 0);
    EXPECT_EQ(session.universeNumber, QStringLiteral("3"));
    EXPECT_TRUE(prompter.shown.empty());

    // A universe without marks: nothing loaded, no message; its default mark is there for the next load.
    auto* selector = find<QComboBox>(QStringLiteral("Combo8"));
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    storage::Connection::open(db.path()).exec("DELETE FROM metka WHERE Uni = 4");
    order.clear();
    QObject::disconnect(&page, &UniversePage::universeSelected, &page, nullptr);
    press(kSelectButton);
    EXPECT_TRUE(session.marks.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM metka WHERE Uni = 4 AND Metka = '--'"), 1);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(selected.size(), 2);
}

TEST_F(UniversePageTest, FramesKeepTheirPlaceWhenTheModeChanges)
{
    store({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    page.resize(1200, 800);
    page.uniLoad();
    auto* numberFrame = find<QWidget>(QStringLiteral("numberFrame"));
    auto* speed = find(QStringLiteral("Text26"));
    auto* galaxy = grid("gridGalaxy", 1);
    auto* welcome = find<QWidget>(QStringLiteral("welcomeText"));
    const auto placeIn = [&](UniversePage::Mode mode) {
        page.enterMode(mode);
        QApplication::processEvents();
        std::vector<QRect> places{numberFrame->geometry()};
        for (const QWidget* w : {static_cast<QWidget*>(speed), static_cast<QWidget*>(galaxy), welcome})
            places.emplace_back(w->mapTo(&page, QPoint()), w->size());
        return places;
    };
    const auto selecting = placeIn(UniversePage::Mode::Select);
    for (UniversePage::Mode mode : {UniversePage::Mode::Add, UniversePage::Mode::Change, UniversePage::Mode::Delete,
                                    UniversePage::Mode::Select}) {
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(placeIn(mode), selecting);
    }
}

TEST_F(UniversePageTest, DatabaseFailuresAreReportedAndStoreNothing)
{
    storage::Connection::open(db.path()).exec(
        "CREATE TRIGGER fail AFTER INSERT ON meplanet BEGIN SELECT RAISE(ABORT, 'x'); END");
    page.uniLoad();
    page.enterMode(UniversePage::Mode::Add);
    type(QStringLiteral("Text24"), QStringLiteral("5"));
    typeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    typeRow(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Первая"));
    press(kAddButton);
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Не удалось добавить Вселенную."));
    EXPECT_TRUE(universes().empty());

    // An archive whose universe table cannot be read says so instead of asking for a first universe.
    storage::Connection::open(db.path()).exec("DROP TABLE uni");
    prompter.shown.clear();
    page.uniLoad();
    expectShown({inform(QStringLiteral("Не удалось загрузить вселенные из базы данных."), kWarning)});
    EXPECT_EQ(visibleButtons(), QStringList{kAddButton});
}

} // namespace
} // namespace talvir::ui
