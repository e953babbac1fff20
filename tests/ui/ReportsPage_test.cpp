// SPDX-License-Identifier: GPL-3.0-or-later
// The reports tab driven as a user drives it: choosing filters, "Выполнить", paging, the calendar panel
// and the row buttons, checked by what the tab shows.
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "support/StoredCopies.h"
#include "ui/PageFixture.h"
#include "ui/pages/ReportTableModel.h"
#include "ui/pages/ReportsPage.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

struct Report
{
    int galaxy = 1, system = 100, position = 5;
    std::string name = "Планета", nickname = "Игрок", alliance = "", mark = "--";
    std::string metal = "0", crystal = "0", deuterium = "0", energy = "0", fleet = "0", defence = "0";
    bool moon = false;
    std::string date = "10.08.2026 11:00:00"; // month first, as the parser composes it
    int uni = 3;
    std::string sections = "fd"; // the sections seen beyond the resources: f fleet, d defence, b buildings, t research
    std::string metalMine = "0", metalStorage = "0";
};

intake::ReportRecord record(const Report& r)
{
    intake::ReportRecord rec;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        rec.at(j) = "0";
    using F = intake::Field;
    rec[F::GalaxyID] = std::to_string(r.galaxy);
    rec[F::SolarsystemID] = std::to_string(r.system);
    rec[F::PlanetID] = std::to_string(r.position);
    rec[F::Moon] = r.moon ? "1" : "0";
    rec[F::date] = r.date;
    rec[F::nic] = r.nickname;
    rec[F::aliance] = r.alliance;
    rec[F::metka] = r.mark;
    rec[F::PlanetName] = r.name;
    rec[F::Metal] = r.metal;
    rec[F::Crystal] = r.crystal;
    rec[F::Deuterium] = r.deuterium;
    rec[F::Energy] = r.energy;
    rec[F::AssaultPower] = r.fleet;
    rec[F::DefencePower] = r.defence;
    rec[F::HasFleet] = r.sections.find('f') != std::string::npos ? "1" : "0";
    rec[F::HasDefence] = r.sections.find('d') != std::string::npos ? "1" : "0";
    rec[F::HasBuildings] = r.sections.find('b') != std::string::npos ? "1" : "0";
    rec[F::HasResearch] = r.sections.find('t') != std::string::npos ? "1" : "0";
    rec[F::MetalMine] = r.metalMine;
    rec[F::MetalStorage] = r.metalStorage;
    rec[F::Uni] = std::to_string(r.uni);
    return rec;
}

class ReportsPageTest : public testing::PageTest<>
{
  protected:
    ReportsPageTest()
    {
        session.universeNumber = QStringLiteral("3");
        session.ownPlanets = {{"1", "100", "5", "Родина"}, {"2", "50", "7", "Колония"}};
    }

    // Rows as they are, equal ones included: the list shows what the archive holds.
    void store(const std::vector<Report>& reports)
    {
        std::vector<intake::ReportRecord> records;
        for (const auto& r : reports)
            records.push_back(record(r));
        test::storeCopies(db.path(), records);
    }

    // The tab as start-up leaves it, at a height that gives pages of 51 rows.
    ReportsPage& open(int height = 1800)
    {
        page = std::make_unique<ReportsPage>(session, ports);
        page->resize(1400, height);
        page->initialise();
        page->onUniverseLoaded();
        page->resetQuery();
        page->show();
        QApplication::processEvents();
        return *page;
    }

    template <class T = QWidget> T* find(const char* name)
    {
        T* w = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    void choose(const char* combo, const QString& item)
    {
        QComboBox* c = find<QComboBox>(combo);
        const int index = c->findText(item);
        ASSERT_GE(index, 0) << combo << " has no " << item.toStdString();
        c->setCurrentIndex(index);
    }
    // The usual selection: every coordinate, every time, no filter.
    void chooseAll(const QString& sortKey = QStringLiteral("По времени"),
                   const QString& direction = QStringLiteral("По убыванию"))
    {
        choose("Combo2", QStringLiteral("Все"));
        choose("Combo3", QStringLiteral("Все"));
        choose("Combo5", sortKey);
        choose("Combo6", direction);
    }
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    QTableView* table() { return find<QTableView>("poletablizi"); }
    int shownRows() { return table()->model()->rowCount(); }
    QString cell(int slot, int column) { return table()->model()->index(slot, column).data().toString(); }
    QColor colour(const char* button) { return find<QPushButton>(button)->palette().color(QPalette::Button); }
    QColor buttonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
    QToolButton* rowButton(int slot, const char* name)
    {
        QWidget* bar = table()->indexWidget(table()->model()->index(slot, ReportTableModel::kButtons));
        EXPECT_NE(bar, nullptr);
        return bar ? bar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<ReportsPage> page;
};

using M = ReportTableModel;

TEST_F(ReportsPageTest, StartUpFillsTheListsAndLeavesPagingOff)
{
    open();
    auto items = [&](const char* name) {
        QStringList out;
        QComboBox* c = find<QComboBox>(name);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items("Combo4"), QStringList({"Нет", "Игроки", "Метки"}));
    EXPECT_EQ(find<QComboBox>("Combo4")->currentText(), "Нет");
    EXPECT_EQ(items("Combo3"), QStringList({"Все", "Часы", "Минуты", "Дни", "Календарь"}));
    EXPECT_EQ(items("Combo2"), QStringList({"Все", "По галактикам", "По системам", "По расстоянию"}));
    EXPECT_EQ(items("Combo5"), QStringList({"По расстоянию", "По времени", "По координатам", "По планетам",
                                            "По игрокам", "По Меткам", "По ресурсам", "По металлу", "По кристаллу",
                                            "По дейтерию", "По силе", "По флоту", "По обороне", "По добыче в час"}));
    EXPECT_EQ(items("Combo6"), QStringList({"По возрастанию", "По убыванию"}));
    EXPECT_EQ(items("Combo7"), QStringList({"[1:100:5] Родина", "[2:50:7] Колония"}));
    EXPECT_EQ(text("universeCaption"), "3 Вселенная");

    EXPECT_FALSE(find("Combo1")->isVisibleTo(page.get()));
    EXPECT_FALSE(find("Frame3")->isVisibleTo(page.get()));
    EXPECT_FALSE(find("Frame6")->isVisibleTo(page.get()));
    for (const char* counter : {"LabelNachalo", "LabeKonez", "Label5"})
        EXPECT_EQ(text(counter), "0") << counter;
    for (const char* paging : {"Nextbtm", "Lastbtm"}) {
        EXPECT_FALSE(find(paging)->isEnabled()) << paging;
        EXPECT_EQ(colour(paging), buttonFace()) << paging;
    }
    EXPECT_EQ(find<QPushButton>("cmd")->text(), "Выполнить");
    EXPECT_EQ(find<QPushButton>("Nextbtm")->text(), "След");
    EXPECT_EQ(find<QPushButton>("Lastbtm")->text(), "Пред");
}

TEST_F(ReportsPageTest, RunShowsTheRowsWithCompactNumbersMoonMarkAndDistance)
{
    store({
        {.system = 90, .name = "Дальняя", .nickname = "Борис", .metal = "999", .date = "10.08.2026 09:00:00"},
        {.system = 100,
         .name = "Соседка",
         .nickname = "Анна",
         .metal = "368769779",
         .crystal = "1000",
         .deuterium = "0",
         .energy = "123456789012345",
         .fleet = "25000",
         .defence = "7",
         .moon = true,
         .date = "10.08.2026 11:30:00"},
        {.galaxy = 3, .system = 1, .position = 1, .name = "Чужая", .date = "10.08.2026 10:00:00"},
        {.name = "Другая вселенная", .uni = 4},
    });
    session.universe = {"3", "1", "0", "0", "0", "0"}; // speed 1, drives at level 0
    open();
    chooseAll(QStringLiteral("По расстоянию"), QStringLiteral("По возрастанию"));
    press("cmd");

    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(text("Label5"), "3");
    EXPECT_EQ(text("LabelNachalo"), "1");
    EXPECT_EQ(text("LabeKonez"), "3");
    ASSERT_EQ(shownRows(), 3);
    // Ordered by the distance from [1:100:5]: 5, then 3650 (ten systems down), then 40000.
    EXPECT_EQ(cell(0, M::kDistance), "5");
    EXPECT_EQ(cell(1, M::kDistance), "3650");
    EXPECT_EQ(cell(2, M::kDistance), "40000");

    // Number, moon, distance, coordinates, name, nickname, (hidden alliance), mark, buttons, the six compact
    // numbers, date, then loot, large transports and loot per hour: (368769779 + 1000) / 2 = 184385389.5 in
    // 7376 transports, flown 5 away at 7500 in nearest(3500 × √(50 / 7500) + 10) = 296 s each way, so
    // 184385389.5 / (592 / 3600) = 1121262099 an hour.
    const QStringList first = {"1",       "Луна", "5",        "1",       "100", "5",
                               "Соседка", "Анна", "",         "--",      "",    "3 + [8]",
                               "1 + [3]", "0",    "1 + [14]", "2 + [4]", "7",   "08.10.2026 11:30:00",
                               "1 + [8]", "7376", "1 + [9]"};
    ASSERT_EQ(first.size(), M::kColumnCount);
    for (int c = 0; c < M::kColumnCount; ++c)
        EXPECT_EQ(cell(0, c), first[c]) << "column " << c;
    EXPECT_EQ(cell(1, M::kNumber), "2");
    EXPECT_EQ(cell(1, M::kMoon), "");
    EXPECT_EQ(cell(1, M::kMetal), "999");
    EXPECT_EQ(cell(1, M::kLoot), "500"); // 499.5, halves to even
    EXPECT_EQ(cell(1, M::kTransports), "1");
    EXPECT_EQ(cell(2, M::kGalaxy), "3");
    EXPECT_EQ(cell(2, M::kLoot), "0");
    EXPECT_EQ(cell(2, M::kProfit), "--"); // no loot

    EXPECT_EQ(colour("cmd"), kRed);
    EXPECT_FALSE(find("Nextbtm")->isEnabled());
    EXPECT_FALSE(find("Lastbtm")->isEnabled());
    EXPECT_TRUE(table()->isColumnHidden(M::kAlliance));

    // Descending turns the order round.
    choose("Combo6", QStringLiteral("По убыванию"));
    press("cmd");
    EXPECT_EQ(cell(0, M::kDistance), "40000");
    EXPECT_EQ(cell(2, M::kDistance), "5");
}

TEST_F(ReportsPageTest, HeaderCaptionsStandOverTheirColumns)
{
    open();
    QAbstractItemModel* m = table()->model();
    auto header = [&](int c) { return m->headerData(c, Qt::Horizontal).toString(); };
    EXPECT_EQ(header(M::kDistance), "Расстояние");
    EXPECT_EQ(header(M::kGalaxy), "Координаты");
    EXPECT_EQ(header(M::kSystem), "");
    EXPECT_EQ(header(M::kPosition), "");
    EXPECT_EQ(header(M::kPlanetName), "Название");
    EXPECT_EQ(header(M::kNickname), "Ник");
    EXPECT_EQ(header(M::kAlliance), "Альянс");
    EXPECT_EQ(header(M::kMark), "Метка");
    EXPECT_EQ(header(M::kButtons), "Кнопки управления информацией");
    EXPECT_EQ(header(M::kMetal), "Металл");
    EXPECT_EQ(header(M::kCrystal), "Кристалл");
    EXPECT_EQ(header(M::kDeuterium), "Деитерий");
    EXPECT_EQ(header(M::kEnergy), "Энергия");
    EXPECT_EQ(header(M::kFleet), "Флот");
    EXPECT_EQ(header(M::kDefence), "Оборона");
    EXPECT_EQ(header(M::kDate), "Дата");
}

TEST_F(ReportsPageTest, VariableColumnsTakeTheLongestTextOfTheWholeResult)
{
    const QString longest = QStringLiteral("ОченьДлинныйНикИгрока"); // 21 characters, on the second page only
    std::vector<Report> reports(60, Report{.nickname = "Ян"});
    reports[59].nickname = longest.toStdString();
    reports[59].date = "10.08.2026 11:59:00"; // the latest, so the last row in time order
    store(reports);
    open();
    chooseAll(QStringLiteral("По времени"), QStringLiteral("По возрастанию"));
    press("cmd");
    // At least W(21) = 2100 twips = 140 pixels, and wide enough for the name on the first page already.
    const int width = table()->columnWidth(M::kNickname);
    EXPECT_GE(width, 140);
    EXPECT_GT(width, table()->fontMetrics().horizontalAdvance(longest));
    press("Nextbtm");
    EXPECT_EQ(cell(8, M::kNickname), longest);
    EXPECT_EQ(table()->columnWidth(M::kNickname), width);

    // A short result: W(2) = 800 twips, 53 pixels.
    store({{.nickname = "Ян", .uni = 5}});
    session.universeNumber = QStringLiteral("5");
    press("cmd");
    EXPECT_EQ(table()->columnWidth(M::kNickname), 53);
    // The date fits its column.
    EXPECT_GT(table()->columnWidth(M::kDate), table()->fontMetrics().horizontalAdvance(cell(0, M::kDate)));
}

TEST_F(ReportsPageTest, PagingThrough120Rows)
{
    std::vector<Report> reports;
    for (int i = 0; i < 120; ++i)
        reports.push_back({.position = 1 + i % 15, .name = "П" + std::to_string(i + 1)});
    store(reports);
    open();
    chooseAll(QStringLiteral("По времени"), QStringLiteral("По возрастанию"));
    press("cmd");

    auto counters = [&] { return std::pair(text("LabelNachalo"), text("LabeKonez")); };
    using P = std::pair<QString, QString>;
    EXPECT_EQ(text("Label5"), "120");
    EXPECT_EQ(counters(), P("1", "51"));
    EXPECT_EQ(shownRows(), 51);
    EXPECT_EQ(cell(50, M::kNumber), "51");
    EXPECT_TRUE(find("Nextbtm")->isEnabled());
    EXPECT_EQ(colour("Nextbtm"), kGreen);
    EXPECT_FALSE(find("Lastbtm")->isEnabled());
    EXPECT_EQ(colour("Lastbtm"), buttonFace());

    press("Nextbtm");
    EXPECT_EQ(counters(), P("52", "102"));
    EXPECT_EQ(cell(0, M::kNumber), "52");
    EXPECT_EQ(page->rowOfSlot(0), 51);
    EXPECT_TRUE(find("Lastbtm")->isEnabled());
    EXPECT_EQ(colour("Lastbtm"), kGreen);

    press("Nextbtm");
    EXPECT_EQ(counters(), P("103", "120"));
    EXPECT_EQ(shownRows(), 18);
    EXPECT_EQ(cell(17, M::kNumber), "120");
    EXPECT_FALSE(find("Nextbtm")->isEnabled());
    EXPECT_EQ(colour("Nextbtm"), buttonFace());

    press("Lastbtm");
    EXPECT_EQ(counters(), P("52", "102"));
    EXPECT_TRUE(find("Nextbtm")->isEnabled());
    EXPECT_EQ(colour("Nextbtm"), kGreen);
    press("Lastbtm");
    EXPECT_EQ(counters(), P("1", "51"));
    EXPECT_FALSE(find("Lastbtm")->isEnabled());

    // A new run starts again at the first page.
    press("Nextbtm");
    press("cmd");
    EXPECT_EQ(counters(), P("1", "51"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ReportsPageTest, FiftyOneAndFiftyTwoRows)
{
    store(std::vector<Report>(51, Report{}));
    open();
    chooseAll();
    press("cmd");
    EXPECT_EQ(text("LabeKonez"), "51");
    EXPECT_FALSE(find("Nextbtm")->isEnabled());
    EXPECT_FALSE(find("Lastbtm")->isEnabled());

    store({Report{}});
    press("cmd");
    EXPECT_EQ(text("LabeKonez"), "51");
    press("Nextbtm");
    EXPECT_EQ(text("LabelNachalo"), "52");
    EXPECT_EQ(text("LabeKonez"), "52");
    EXPECT_EQ(shownRows(), 1);
    EXPECT_FALSE(find("Nextbtm")->isEnabled());
    press("Lastbtm");
    EXPECT_EQ(text("LabelNachalo"), "1");
    EXPECT_EQ(text("LabeKonez"), "51");
}

TEST_F(ReportsPageTest, ResizingTheWindowChangesThePageSize)
{
    store(std::vector<Report>(120, Report{}));
    open();
    chooseAll();
    press("cmd");
    EXPECT_EQ(shownRows(), 51);

    page->resize(1400, 600);
    QApplication::processEvents();
    press("Nextbtm");
    const int rows = shownRows();
    EXPECT_LT(rows, 51);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(text("LabelNachalo"), "52");
    EXPECT_EQ(text("LabeKonez"), QString::number(51 + rows));
    // The shorter page fits the table without scrolling.
    EXPECT_LE(rows * table()->verticalHeader()->defaultSectionSize(), table()->viewport()->height());
}

TEST_F(ReportsPageTest, NothingFoundShowsTheMessageAndHidesTheTable)
{
    store({{.uni = 4}});
    open();
    chooseAll();
    press("cmd");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[0].text, "Не удалось обнаружить докладов.");
    EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
    EXPECT_EQ(text("Label5"), "0");
    EXPECT_FALSE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(shownRows(), 0);
    EXPECT_EQ(text("LabelNachalo"), "1");
    EXPECT_EQ(text("LabeKonez"), "0");
    EXPECT_EQ(colour("cmd"), kRed);
    EXPECT_FALSE(find("Nextbtm")->isEnabled());
}

TEST_F(ReportsPageTest, NoOwnPlanetMeansEveryRunFails)
{
    store({Report{}});
    session.ownPlanets.clear();
    open();
    EXPECT_EQ(find<QComboBox>("Combo7")->count(), 0);
    chooseAll();
    press("cmd");
    ASSERT_EQ(prompter.texts(), std::vector<QString>({"Не удалось обнаружить докладов."}));
    EXPECT_FALSE(find("Frame6")->isVisibleTo(page.get()));
}

TEST_F(ReportsPageTest, EveryChangeRebuildsTheDescriptionAndTurnsRunGreen)
{
    store({{.nickname = "Борис"}, {.nickname = "Анна"}});
    open();
    chooseAll();
    EXPECT_EQ(text("Label7"),
              "От планеты [1:100:5] Родина От координат 1:1:1 до 9:499:15  сортировка По времени По убыванию");
    EXPECT_FALSE(find("Text4")->isVisibleTo(page.get()));
    EXPECT_FALSE(find("Text5")->isVisibleTo(page.get()));
    press("cmd");
    EXPECT_EQ(colour("cmd"), kRed);

    choose("Combo2", QStringLiteral("По расстоянию"));
    EXPECT_EQ(colour("cmd"), kGreen);
    EXPECT_TRUE(find("Text4")->isVisibleTo(page.get()));
    QLineEdit* text4 = find<QLineEdit>("Text4");
    text4->selectAll();
    QTest::keyClicks(text4, "20001");
    EXPECT_EQ(text("Label7"), "От планеты [1:100:5] Родина С расстояние до 20001 сортировка По времени По убыванию");

    press("cmd");
    EXPECT_EQ(colour("cmd"), kRed);
    // Emptying the box repairs it to "1" at once.
    text4->setFocus();
    text4->end(false);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(text4, Qt::Key_Backspace);
    EXPECT_EQ(text4->text(), "1");
    EXPECT_EQ(colour("cmd"), kGreen);
    EXPECT_EQ(text("Label7"), "От планеты [1:100:5] Родина С расстояние до 1 сортировка По времени По убыванию");

    choose("Combo7", QStringLiteral("[2:50:7] Колония"));
    EXPECT_TRUE(text("Label7").startsWith("От планеты [2:50:7] Колония С расстояние до 1"));

    // Letters in the hours box become "1".
    choose("Combo3", QStringLiteral("Часы"));
    EXPECT_TRUE(find("Text5")->isVisibleTo(page.get()));
    QLineEdit* text5 = find<QLineEdit>("Text5");
    text5->selectAll();
    QTest::keyClicks(text5, "x");
    EXPECT_EQ(text5->text(), "1");
    EXPECT_TRUE(text("Label7").contains(" за время с 08.10.2026 11:00:00 по 08.10.2026 12:00:00"))
        << text("Label7").toStdString();
}

TEST_F(ReportsPageTest, ANewChoiceInEachListRebuildsOnItsOwn)
{
    store({{.nickname = "Анна"}, {.nickname = "Борис"}});
    open();
    chooseAll();
    choose("Combo4", QStringLiteral("Игроки"));
    // One list at a time, after a run has turned "Выполнить" red: the choice alone rebuilds the description.
    struct Step
    {
        const char* combo;
        QString item;
        QString description;
    };
    const Step steps[] = {
        {"Combo1", "Борис",
         "От планеты [1:100:5] Родина От координат 1:1:1 до 9:499:15  из Игроки по Борис сортировка По времени "
         "По убыванию"},
        {"Combo2", "По галактикам",
         "От планеты [1:100:5] Родина От координат 1:100:5 до 2:100:5  из Игроки по Борис сортировка По времени "
         "По убыванию"},
        {"Combo3", "Дни",
         "От планеты [1:100:5] Родина за время с 07.10.2026 12:00:00 по 08.10.2026 12:00:00 От координат 1:100:5 "
         "до 2:100:5  из Игроки по Борис сортировка По времени По убыванию"},
        {"Combo5", "По металлу",
         "От планеты [1:100:5] Родина за время с 07.10.2026 12:00:00 по 08.10.2026 12:00:00 От координат 1:100:5 "
         "до 2:100:5  из Игроки по Борис сортировка По металлу По убыванию"},
        {"Combo6", "По возрастанию",
         "От планеты [1:100:5] Родина за время с 07.10.2026 12:00:00 по 08.10.2026 12:00:00 От координат 1:100:5 "
         "до 2:100:5  из Игроки по Борис сортировка По металлу По возрастанию"},
        {"Combo7", "[2:50:7] Колония",
         "От планеты [2:50:7] Колония за время с 07.10.2026 12:00:00 по 08.10.2026 12:00:00 От координат 1:50:7 "
         "до 3:50:7  из Игроки по Борис сортировка По металлу По возрастанию"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.combo);
        press("cmd");
        ASSERT_EQ(colour("cmd"), kRed);
        choose(s.combo, s.item);
        EXPECT_EQ(colour("cmd"), kGreen);
        EXPECT_EQ(text("Label7"), s.description);
    }
}

TEST_F(ReportsPageTest, FilterKindFillsTheValueListAndNarrowsTheRun)
{
    store({{.nickname = "Борис"}, {.nickname = "Анна"}, {.nickname = "Анна"}, {.nickname = "Вера", .uni = 4}});
    open();
    chooseAll();
    choose("Combo4", QStringLiteral("Игроки"));
    QComboBox* values = find<QComboBox>("Combo1");
    EXPECT_TRUE(values->isVisibleTo(page.get()));
    ASSERT_EQ(values->count(), 2);
    EXPECT_EQ(values->itemText(0), "Анна");
    EXPECT_EQ(values->itemText(1), "Борис");

    choose("Combo1", QStringLiteral("Анна"));
    EXPECT_TRUE(text("Label7").endsWith(" из Игроки по Анна сортировка По времени По убыванию"))
        << text("Label7").toStdString();
    press("cmd");
    EXPECT_EQ(text("Label5"), "2");
    EXPECT_EQ(cell(0, M::kNickname), "Анна");

    choose("Combo4", QStringLiteral("Нет"));
    EXPECT_FALSE(values->isVisibleTo(page.get()));
    EXPECT_EQ(values->currentText(), "");
    press("cmd");
    EXPECT_EQ(text("Label5"), "3");
}

TEST_F(ReportsPageTest, CalendarPanelWritesTheDayFirstDate)
{
    open();
    chooseAll();
    press("Command9");
    EXPECT_EQ(find<QComboBox>("Combo3")->currentText(), "Календарь");
    EXPECT_TRUE(find("Frame3")->isVisibleTo(page.get()));

    find<QCalendarWidget>("Calendar1")->setSelectedDate(QDate(2009, 6, 27));
    press("cmd");
    press("Command11");
    EXPECT_FALSE(find("Frame3")->isVisibleTo(page.get()));
    EXPECT_EQ(find<QLineEdit>("Text5")->text(), "27/6/2009");
    EXPECT_EQ(colour("cmd"), kGreen);
    EXPECT_TRUE(text("Label7").contains(" за время с 27/6/2009 по 08.10.2026 12:00:00"))
        << text("Label7").toStdString();

    press("Command9");
    press("Command10");
    EXPECT_FALSE(find("Frame3")->isVisibleTo(page.get()));
    EXPECT_EQ(find<QComboBox>("Combo3")->currentText(), "Все");
    EXPECT_FALSE(find("Text5")->isVisibleTo(page.get()));
}

TEST_F(ReportsPageTest, RowButtonsNameTheirButtonAndSlot)
{
    store({Report{}, Report{}});
    open();
    chooseAll();
    press("cmd");
    QSignalSpy pressed(page.get(), &ReportsPage::rowButtonPressed);

    struct Case
    {
        const char* name;
        const char* tip;
        RowButton button;
        int slot;
    };
    const Case cases[] = {
        {"CmdDoklad", "Отметить доклад", RowButton::MarkReport, 0},
        {"CmdTransport", "Транспорт", RowButton::Transport, 1},
        {"CmdStatistika", "Статистика", RowButton::Statistics, 0},
        {"CmdMetka", "Метка", RowButton::PlayerMark, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* b = rowButton(c.slot, c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), c.tip);
        EXPECT_FALSE(b->icon().isNull());
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(pressed.count(), 1);
        EXPECT_EQ(pressed[0][0].value<RowButton>(), c.button);
        EXPECT_EQ(pressed[0][1].toInt(), c.slot);
        pressed.clear();
    }
}

TEST_F(ReportsPageTest, ChangeOfUniverseHidesTheTableAndRefillsThePlanets)
{
    store({Report{}});
    open();
    chooseAll();
    press("cmd");
    EXPECT_TRUE(find("Frame6")->isVisibleTo(page.get()));
    session.universeNumber = QStringLiteral("7");
    session.ownPlanets = {{"4", "4", "4", "Четвёртая"}};
    page->onUniverseLoaded();
    EXPECT_FALSE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(text("universeCaption"), "7 Вселенная");
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), "[4:4:4] Четвёртая");
    // The chosen planet is the new one at once: the description names it and the run is due again.
    EXPECT_TRUE(text("Label7").startsWith("От планеты [4:4:4] Четвёртая От координат 1:1:1 до 9:499:15"))
        << text("Label7").toStdString();
    EXPECT_EQ(colour("cmd"), kGreen);
}

TEST_F(ReportsPageTest, TheSameUniverseAgainKeepsTheChosenPlanetWhileItHasIt)
{
    open();
    choose("Combo7", QStringLiteral("[2:50:7] Колония"));
    page->onUniverseLoaded();
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), "[2:50:7] Колония");
    EXPECT_TRUE(text("Label7").startsWith("От планеты [2:50:7] Колония")) << text("Label7").toStdString();

    // The planet was renamed on the universe tab: it is no longer the chosen one, the first planet is.
    session.ownPlanets = {{"1", "100", "5", "Родина"}, {"2", "50", "7", "Колония-2"}};
    page->onUniverseLoaded();
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), "[1:100:5] Родина");
    EXPECT_TRUE(text("Label7").startsWith("От планеты [1:100:5] Родина")) << text("Label7").toStdString();
}

TEST_F(ReportsPageTest, APageShowsItsReportsAsTheyAreWhenItIsShown)
{
    std::vector<Report> reports;
    for (int i = 0; i < 60; ++i)
        reports.push_back({.position = 1 + i % 15, .name = "П" + std::to_string(i + 1)});
    store(reports);
    open();
    chooseAll(QStringLiteral("По времени"), QStringLiteral("По возрастанию"));
    press("cmd");
    ASSERT_EQ(text("Label5"), "60");

    // After the run report 53 gets a mark and report 55 is deleted.
    {
        storage::Connection c = storage::Connection::open(db.path());
        c.exec("UPDATE planet SET metka = 'ферма' WHERE ID = 53");
        c.exec("DELETE FROM planet WHERE ID = 55");
    }
    press("Nextbtm");
    EXPECT_EQ(text("Label5"), "60"); // the counters stay those of the run
    EXPECT_EQ(text("LabelNachalo"), "52");
    EXPECT_EQ(text("LabeKonez"), "60");
    ASSERT_EQ(shownRows(), 8);
    EXPECT_EQ(cell(1, M::kNumber), "53");
    EXPECT_EQ(cell(1, M::kMark), "ферма");
    EXPECT_EQ(cell(3, M::kNumber), "56"); // row 55 is left out
    EXPECT_EQ(cell(3, M::kPlanetName), "П56");
    EXPECT_EQ(page->rowOfSlot(3), 55);
    EXPECT_TRUE(prompter.shown.empty());

    // An archive that cannot be read any more: the message, and an empty page.
    std::filesystem::remove(db.path());
    press("Lastbtm");
    EXPECT_EQ(prompter.texts(), std::vector<QString>({"Не удалось прочитать доклады этой страницы."}));
    EXPECT_EQ(shownRows(), 0);
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// A planet's fleet and defence against its previous report in the archive: ▲ or ▼ after the value, the previous
// value in the tooltip; the list's own neighbour row does not count.
TEST_F(ReportsPageTest, FleetAndDefenceShowTheirChangeSinceThePlanetsPreviousReport)
{
    store({
        {.name = "Колония", .fleet = "1000", .defence = "50", .date = "10.08.2026 08:00:00"},
        {.name = "Колония", .fleet = "25000", .defence = "7", .date = "10.08.2026 10:00:00"},
        {.name = "Колония", .fleet = "25000", .defence = "7", .date = "10.08.2026 11:00:00"},
        {.system = 90, .name = "Дальняя", .fleet = "90000", .date = "10.08.2026 09:00:00"},
    });
    open();
    chooseAll(); // by time, newest first: 11:00, 10:00, 09:00, 08:00
    press("cmd");
    ASSERT_EQ(shownRows(), 4);
    auto tip = [&](int slot, int column) {
        return table()->model()->index(slot, column).data(Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(cell(0, M::kFleet), "2 + [4]");    // as the report before it
    EXPECT_EQ(tip(0, M::kFleet), "25\u202F000"); // the full number of the compact cell alone
    EXPECT_EQ(cell(1, M::kFleet), "2 + [4] ▲");
    EXPECT_EQ(tip(1, M::kFleet), "25\u202F000\nВ предыдущем докладе (08.10.2026 08:00:00): 1\u202F000");
    EXPECT_EQ(cell(1, M::kDefence), "7 ▼");
    EXPECT_EQ(tip(1, M::kDefence), "В предыдущем докладе (08.10.2026 08:00:00): 50");
    EXPECT_EQ(cell(2, M::kFleet), "9 + [4]"); // another planet: its first report
    EXPECT_EQ(cell(3, M::kFleet), "1 + [3]");
}

TEST_F(ReportsPageTest, OnlyTheNewestReportOfEachPlanetWithTheCheckBox)
{
    store({
        {.name = "Колония", .metal = "1", .date = "10.08.2026 08:00:00"},
        {.name = "Колония", .metal = "2", .date = "10.08.2026 10:00:00"},
        {.name = "Колония", .metal = "3", .date = "10.08.2026 09:00:00"},
        {.name = "Луна", .metal = "4", .moon = true, .date = "10.08.2026 07:00:00"},
    });
    open();
    chooseAll(QStringLiteral("По металлу"), QStringLiteral("По убыванию"));
    press("cmd");
    EXPECT_EQ(text("Label5"), "4");
    auto* box = find<QCheckBox>("latestOnly");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Только последние");
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(colour("cmd"), kGreen);
    EXPECT_TRUE(text("Label7").endsWith(" последние доклады сортировка По металлу По убыванию"))
        << text("Label7").toStdString();
    press("cmd");
    EXPECT_EQ(text("Label5"), "2");
    ASSERT_EQ(shownRows(), 2);
    EXPECT_EQ(cell(0, M::kMetal), "4"); // the moon's only report
    EXPECT_EQ(cell(1, M::kMetal), "2"); // the planet's newest, not its largest
    QTest::mouseClick(box, Qt::LeftButton);
    press("cmd");
    EXPECT_EQ(text("Label5"), "4");
}

// A planet scanned deep yesterday and shallow today, sorted by loot per hour: with "К прилёту" its mines (from
// yesterday's report) have filled it up by the time the raid lands, and it overtakes a planet whose buildings
// no report shows; the choice is the user's, remembered for the next start.
TEST_F(ReportsPageTest, ResourcesOnArrivalWithTheCheckBoxRemembered)
{
    store({
        {.position = 8,
         .name = "Колония",
         .date = "10.07.2026 12:00:00",
         .sections = "fdb",
         .metalMine = "20",
         .metalStorage = "10"},
        {.position = 8, .name = "Колония", .metal = "60000", .date = "10.08.2026 08:00:00", .sections = ""},
        {.position = 9, .name = "Дальняя", .metal = "70000", .date = "10.08.2026 11:00:00"},
    });
    session.universe = {"3", "1", "0", "0", "0", "0"};
    open();
    chooseAll(QStringLiteral("По добыче в час"), QStringLiteral("По убыванию"));
    auto* box = find<QCheckBox>("atArrival");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "К прилёту");
    EXPECT_FALSE(box->isChecked());
    press("cmd");
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < shownRows(); ++r)
            out << cell(r, M::kPlanetName) + " " + cell(r, M::kLoot);
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{"Дальняя 3 + [4]", "Колония 3 + [4]", "Колония 0"}));

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(colour("cmd"), kGreen);
    EXPECT_TRUE(text("Label7").endsWith(" к прилёту сортировка По добыче в час По убыванию"))
        << text("Label7").toStdString();
    press("cmd");
    // Yesterday's mine (4057 an hour) over 25 and 5 hours and the flight: about 51000 and 40000 of loot.
    const QStringList arrived = rows();
    ASSERT_EQ(arrived.size(), 3);
    EXPECT_TRUE(arrived[0].startsWith("Колония 5 + [4]")) << arrived.join('|').toStdString();
    EXPECT_TRUE(arrived[1].startsWith("Колония 4 + [4]")) << arrived.join('|').toStdString();
    EXPECT_EQ(arrived[2], "Дальняя 3 + [4]");
    auto tip = [&](int slot, int column) {
        return table()->model()->index(slot, column).data(Qt::ToolTipRole).toString();
    };
    EXPECT_TRUE(tip(2, M::kLoot).endsWith("\nБез построек: добыча по докладу")) << tip(2, M::kLoot).toStdString();
    EXPECT_FALSE(tip(1, M::kLoot).contains("Без построек"));

    // With "Только последние" as well: the description names both, in this order.
    QTest::mouseClick(find<QCheckBox>("latestOnly"), Qt::LeftButton);
    EXPECT_TRUE(text("Label7").endsWith(" последние доклады к прилёту сортировка По добыче в час По убыванию"))
        << text("Label7").toStdString();
    press("cmd");
    EXPECT_EQ(shownRows(), 2);
    EXPECT_TRUE(rows()[0].startsWith("Колония 4 + [4]")) << rows().join('|').toStdString();

    // The next start has it checked.
    open();
    EXPECT_TRUE(find<QCheckBox>("atArrival")->isChecked());
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// A report whose probe did not see the fleet or the defence stores 0 there. The list shows "?" in that cell
// when no older report of the planet saw it either (sorted as the stored 0), no ▲/▼ against an unknown value,
// " ?" after the loot per hour, and says why in the tooltip; a compact cell's tooltip starts with the full
// number. Where an older report of the same planet saw the section, its value stands there after "≈".
TEST_F(ReportsPageTest, AFleetOrDefenceTheReportDidNotSeeIsAQuestionMark)
{
    store({
        {.name = "Колония", .metal = "1000000", .fleet = "1000", .defence = "50", .date = "10.08.2026 08:00:00"},
        // No defence section: the fleet went up; the defence is unknown, not down to 0.
        {.name = "Колония", .metal = "1000000", .fleet = "25000", .date = "10.08.2026 10:00:00", .sections = "fb"},
        // No fleet section: no ▼ from 25000; the defence has no known value before it to compare with.
        {.name = "Колония", .metal = "1000000", .defence = "7", .date = "10.08.2026 11:00:00", .sections = "d"},
        {.system = 90, .name = "Дальняя", .metal = "500", .date = "10.08.2026 09:00:00", .sections = ""},
    });
    session.universe = {"3", "1", "0", "0", "0", "0"};
    open();
    chooseAll(QStringLiteral("По флоту"), QStringLiteral("По убыванию"));
    press("cmd");
    ASSERT_EQ(shownRows(), 4);
    auto tip = [&](int slot, int column) {
        return table()->model()->index(slot, column).data(Qt::ToolTipRole).toString();
    };
    // By fleet as the list shows it, largest first: the probe's 25000 from the report before it and that
    // report's own 25000 (equal: by ID, descending), 1000, then the planet no report saw the fleet of, as 0.
    const int probe = 0, raised = 1, deep = 2, far = 3;
    EXPECT_EQ(cell(raised, M::kFleet), "2 + [4] ▲");
    EXPECT_EQ(tip(raised, M::kFleet), "25\u202F000\nВ предыдущем докладе (08.10.2026 08:00:00): 1\u202F000");
    EXPECT_EQ(cell(raised, M::kDefence), "≈ 50");
    EXPECT_EQ(tip(raised, M::kDefence), "Из доклада от 08.10.2026 08:00:00 (2 ч раньше)");
    EXPECT_EQ(cell(deep, M::kFleet), "1 + [3]");
    EXPECT_EQ(tip(deep, M::kFleet), "1\u202F000");
    EXPECT_EQ(cell(deep, M::kDefence), "50");
    EXPECT_EQ(tip(deep, M::kDefence), "");
    EXPECT_EQ(cell(far, M::kPlanetName), "Дальняя");
    EXPECT_EQ(cell(far, M::kFleet), "?");
    EXPECT_EQ(cell(far, M::kDefence), "?");
    EXPECT_EQ(cell(probe, M::kFleet), "≈ 2 + [4]");
    EXPECT_EQ(tip(probe, M::kFleet), "25\u202F000\nИз доклада от 08.10.2026 10:00:00 (1 ч раньше)");
    EXPECT_EQ(cell(probe, M::kDefence), "7");
    EXPECT_EQ(tip(probe, M::kDefence), "");

    // The loot is known, the risk is not: " ?" after the loot per hour of a report without either section
    // known. 500000 loot flown 5 away (296 s each way): 500000 / (592 / 3600) = 3040541 an hour; the reports
    // whose missing section an older one filled in carry no " ?".
    EXPECT_EQ(cell(deep, M::kProfit), "3 + [6]");
    EXPECT_EQ(tip(deep, M::kProfit), "3\u202F040\u202F541");
    EXPECT_EQ(cell(raised, M::kProfit), "3 + [6]");
    EXPECT_EQ(tip(raised, M::kProfit), "3\u202F040\u202F541");
    EXPECT_EQ(tip(probe, M::kProfit), "3\u202F040\u202F541");
    // 250 loot flown to 1:90:5 (3650) in 7731 s each way: 58 an hour, not compact, so the note alone.
    EXPECT_EQ(cell(far, M::kProfit), "58 ?");
    EXPECT_EQ(tip(far, M::kProfit), "Добыча известна, риск неизвестен: флот и оборона не видны в докладе");
    EXPECT_EQ(cell(deep, M::kLoot), "5 + [5]");
    EXPECT_EQ(tip(deep, M::kLoot), "500\u202F000");
    EXPECT_EQ(cell(deep, M::kTransports), "20");
    EXPECT_EQ(tip(deep, M::kTransports), "");
    EXPECT_EQ(tip(deep, M::kMetal), "1\u202F000\u202F000");
    EXPECT_EQ(tip(deep, M::kPlanetName), "");
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// The list driven from its header: a click on a column chooses its sort key as the user would and runs the
// query; a second click on it turns the direction. The indicator points the way the rows run.
class ReportsHeaderTest : public ReportsPageTest
{
  protected:
    QHeaderView* header() { return table()->horizontalHeader(); }
    void clickHeader(int column)
    {
        table()->scrollTo(table()->model()->index(0, column));
        const int x = header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2;
        ASSERT_GE(x, 0);
        ASSERT_LT(x, header()->viewport()->width()) << "column " << column;
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, QPoint(x, header()->height() / 2));
    }
    QString current(const char* combo) { return find<QComboBox>(combo)->currentText(); }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < shownRows(); ++r)
            out << cell(r, c);
        return out;
    }
    void expectIndicator(int section, Qt::SortOrder order)
    {
        EXPECT_EQ(header()->sortIndicatorSection(), section);
        if (section >= 0) {
            EXPECT_EQ(header()->sortIndicatorOrder(), order);
        }
    }
};

TEST_F(ReportsHeaderTest, AHeaderClickSortsAndASecondOneTurnsTheDirection)
{
    store({
        {.system = 101, .nickname = "Борис", .metal = "300", .date = "10.08.2026 09:00:00"},
        {.system = 103, .nickname = "Анна", .metal = "100", .date = "10.08.2026 11:00:00"},
        {.system = 102, .nickname = "Вера", .metal = "200", .date = "10.08.2026 10:00:00"},
    });
    open();
    chooseAll(); // by time, newest first
    press("cmd");
    expectIndicator(M::kDate, Qt::DescendingOrder);
    EXPECT_EQ(column(M::kMetal), QStringList({"100", "200", "300"}));

    // A first click keeps the direction.
    clickHeader(M::kMetal);
    EXPECT_EQ(current("Combo5"), "По металлу");
    EXPECT_EQ(current("Combo6"), "По убыванию");
    EXPECT_EQ(colour("cmd"), kRed); // run, not only built
    EXPECT_EQ(column(M::kMetal), QStringList({"300", "200", "100"}));
    EXPECT_TRUE(text("Label7").endsWith("сортировка По металлу По убыванию")) << text("Label7").toStdString();
    expectIndicator(M::kMetal, Qt::DescendingOrder);

    clickHeader(M::kMetal);
    EXPECT_EQ(current("Combo6"), "По возрастанию");
    EXPECT_EQ(column(M::kMetal), QStringList({"100", "200", "300"}));
    expectIndicator(M::kMetal, Qt::AscendingOrder);

    // "По игрокам" "По возрастанию" runs from Я to А: the indicator says so.
    clickHeader(M::kNickname);
    EXPECT_EQ(current("Combo5"), "По игрокам");
    EXPECT_EQ(current("Combo6"), "По возрастанию");
    EXPECT_EQ(column(M::kNickname), QStringList({"Вера", "Борис", "Анна"}));
    expectIndicator(M::kNickname, Qt::DescendingOrder);
    clickHeader(M::kNickname);
    EXPECT_EQ(column(M::kNickname), QStringList({"Анна", "Борис", "Вера"}));
    expectIndicator(M::kNickname, Qt::AscendingOrder);

    // Any of the three coordinates chooses "По координатам", and the indicator stands at the first.
    clickHeader(M::kSystem);
    EXPECT_EQ(current("Combo5"), "По координатам");
    EXPECT_EQ(current("Combo6"), "По убыванию");
    EXPECT_EQ(column(M::kSystem), QStringList({"103", "102", "101"}));
    expectIndicator(M::kGalaxy, Qt::DescendingOrder);
    clickHeader(M::kPosition);
    EXPECT_EQ(current("Combo6"), "По возрастанию");
    EXPECT_EQ(column(M::kSystem), QStringList({"101", "102", "103"}));
    expectIndicator(M::kGalaxy, Qt::AscendingOrder);

    clickHeader(M::kDistance);
    EXPECT_EQ(current("Combo5"), "По расстоянию");
    clickHeader(M::kDate);
    EXPECT_EQ(current("Combo5"), "По времени");
    clickHeader(M::kProfit);
    EXPECT_EQ(current("Combo5"), "По добыче в час");
    expectIndicator(M::kProfit, Qt::AscendingOrder); // the direction chosen two clicks before stays
}

TEST_F(ReportsHeaderTest, AColumnWithoutASortKeyDoesNothing)
{
    store({
        {.system = 101, .metal = "300", .energy = "5", .date = "10.08.2026 09:00:00"},
        {.system = 102, .metal = "100", .energy = "9", .date = "10.08.2026 11:00:00"},
    });
    open();
    chooseAll(QStringLiteral("По металлу"), QStringLiteral("По убыванию"));
    press("cmd");
    const QStringList before = column(M::kMetal);
    for (int c : {M::kNumber, M::kMoon, M::kEnergy, M::kLoot, M::kTransports, M::kButtons}) {
        SCOPED_TRACE(c);
        clickHeader(c);
        EXPECT_EQ(current("Combo5"), "По металлу");
        EXPECT_EQ(current("Combo6"), "По убыванию");
        EXPECT_EQ(colour("cmd"), kRed); // nothing built, nothing run
        EXPECT_EQ(column(M::kMetal), before);
        expectIndicator(M::kMetal, Qt::DescendingOrder);
    }
}

TEST_F(ReportsHeaderTest, TheIndicatorFollowsTheListsWhoeverSetsThem)
{
    open();
    choose("Combo5", QStringLiteral("По флоту"));
    choose("Combo6", QStringLiteral("По возрастанию"));
    expectIndicator(M::kFleet, Qt::AscendingOrder);
    choose("Combo5", QStringLiteral("По Меткам"));
    expectIndicator(M::kMark, Qt::DescendingOrder);
    choose("Combo5", QStringLiteral("По ресурсам")); // no column of its own
    expectIndicator(-1, Qt::AscendingOrder);
    page->applyDefaults(0, QString(), 0, QString(), 3, 1); // "По планетам", "По убыванию" from the defaults
    expectIndicator(M::kPlanetName, Qt::DescendingOrder);
}

// Defaults whose indexes lie outside the lists choose nothing there: the description names no order, the
// header shows no indicator, and the last order built stays the one the list runs with.
TEST_F(ReportsHeaderTest, DefaultsOutsideTheListsChooseNothing)
{
    store({{.system = 101, .metal = "300"}, {.system = 103, .metal = "100"}, {.system = 102, .metal = "200"}});
    open();
    chooseAll(QStringLiteral("По металлу"), QStringLiteral("По возрастанию"));
    page->applyDefaults(0, QString(), 0, QString(), 14, 2);
    EXPECT_EQ(current("Combo5"), "");
    EXPECT_EQ(current("Combo6"), "");
    expectIndicator(-1, Qt::AscendingOrder);
    EXPECT_TRUE(text("Label7").endsWith(" сортировка  ")) << text("Label7").toStdString();
    press("cmd");
    EXPECT_EQ(column(M::kMetal), (QStringList{"100", "200", "300"}));
}

// Enter in the boxes of the query and F5 anywhere in the tab run "Выполнить"; PgDown and PgUp page the list
// while "След" and "Пред" are enabled.
TEST_F(ReportsPageTest, KeysRunTheQueryAndPageTheList)
{
    std::vector<Report> reports(60);
    for (int i = 0; i < 60; ++i)
        reports[static_cast<std::size_t>(i)].position = 1 + i % 15;
    store(reports);
    open();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    chooseAll();
    ASSERT_EQ(colour("cmd"), kGreen);

    // Enter in a box that is not one of the query's runs nothing.
    QTest::keyClick(find("Combo7"), Qt::Key_Return);
    EXPECT_EQ(text("Label5"), "0");
    EXPECT_EQ(colour("cmd"), kGreen);

    for (const char* box : {"Combo2", "Combo3", "Combo4"}) {
        SCOPED_TRACE(box);
        choose("Combo6", QStringLiteral("По возрастанию"));
        choose("Combo6", QStringLiteral("По убыванию"));
        ASSERT_EQ(colour("cmd"), kGreen);
        QTest::keyClick(find(box), Qt::Key_Return);
        EXPECT_EQ(colour("cmd"), kRed);
        EXPECT_EQ(text("Label5"), "60");
    }
    choose("Combo2", QStringLiteral("По галактикам"));
    ASSERT_TRUE(find("Text4")->isVisible());
    QTest::keyClick(find("Text4"), Qt::Key_Enter); // the keypad's Enter too
    EXPECT_EQ(colour("cmd"), kRed);
    choose("Combo2", QStringLiteral("Все"));
    choose("Combo3", QStringLiteral("Дни"));
    ASSERT_TRUE(find("Text5")->isVisible());
    QTest::keyClicks(find("Text5"), "9999");
    ASSERT_EQ(colour("cmd"), kGreen);
    QTest::keyClick(find("Text5"), Qt::Key_Return);
    EXPECT_EQ(colour("cmd"), kRed);
    choose("Combo3", QStringLiteral("Все"));

    // F5 from the list itself.
    ASSERT_EQ(colour("cmd"), kGreen);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_F5);
    EXPECT_EQ(colour("cmd"), kRed);
    ASSERT_EQ(text("LabelNachalo"), "1");
    ASSERT_EQ(text("LabeKonez"), "51");

    // On the first page PgUp is the list's own key: the page stays.
    QTest::keyClick(table(), Qt::Key_PageUp);
    EXPECT_EQ(text("LabelNachalo"), "1");
    QTest::keyClick(table(), Qt::Key_PageDown);
    EXPECT_EQ(text("LabelNachalo"), "52");
    EXPECT_EQ(text("LabeKonez"), "60");
    QTest::keyClick(find("Combo5"), Qt::Key_PageUp); // anywhere in the tab
    EXPECT_EQ(text("LabelNachalo"), "1");
}

// A list a little short of room narrows its number columns toward their widest text and keeps every caption
// whole; with room enough every column has its designed width again.
TEST_F(ReportsPageTest, AListShortOfRoomNarrowsColumnsBeforeItCutsACaption)
{
    store({{.name = "Соседка", .metal = "368769779"}});
    open(600);
    page->resize(1900, 600);
    chooseAll();
    press("cmd");
    QApplication::processEvents();
    std::vector<int> designed;
    int wanted = 0;
    for (int c = 0; c < table()->model()->columnCount(); ++c) {
        designed.push_back(table()->columnWidth(c));
        if (!table()->isColumnHidden(c))
            wanted += table()->columnWidth(c);
    }
    ASSERT_LT(wanted, table()->viewport()->width());
    page->resize(page->width() - (table()->viewport()->width() - wanted) - 30, 600); // 30 pixels short
    QApplication::processEvents();
    const QFontMetrics header = table()->horizontalHeader()->fontMetrics();
    int shown = 0;
    for (int c = 0; c < table()->model()->columnCount(); ++c) {
        if (table()->isColumnHidden(c))
            continue;
        shown += table()->columnWidth(c);
        const QString caption = table()->model()->headerData(c, Qt::Horizontal).toString();
        if (c != M::kButtons && (c < M::kGalaxy || c > M::kPosition)) {
            EXPECT_GE(table()->columnWidth(c),
                      std::min(designed[static_cast<std::size_t>(c)], header.horizontalAdvance(caption) + 12))
                << caption.toStdString();
        }
    }
    EXPECT_EQ(shown, table()->viewport()->width());
    EXPECT_LT(table()->columnWidth(M::kMetal), designed[static_cast<std::size_t>(M::kMetal)]);
    page->resize(1900, 600);
    QApplication::processEvents();
    for (int c = 0; c < table()->model()->columnCount(); ++c)
        EXPECT_EQ(table()->columnWidth(c), designed[static_cast<std::size_t>(c)]) << c;
}

// The header's right-click menu shows and hides columns; the choice is remembered, and hidden columns stay
// in Ctrl+C.
TEST_F(ReportsPageTest, TheHeaderMenuHidesColumnsAndRemembersThem)
{
    store({{.name = "Соседка", .metal = "368769779", .energy = "123456789012345"}});
    open(600);
    page->resize(1000, 600); // the reports tab of a window 1024 wide
    chooseAll();
    press("cmd");
    QApplication::processEvents();
    ASSERT_LE(page->width(), 1000);
    auto rightEdgeShown = [&](int c) {
        return table()->columnViewportPosition(c) + table()->columnWidth(c) <= table()->viewport()->width();
    };
    EXPECT_FALSE(rightEdgeShown(M::kProfit)); // the whole row is wider than the window
    auto rightEdge = [&](int c) { return table()->columnViewportPosition(c) + table()->columnWidth(c); };
    const int before = rightEdge(M::kProfit);
    // The buttons take the room of four buttons, not of their long caption.
    EXPECT_LT(table()->columnWidth(M::kButtons), 6 * table()->verticalHeader()->defaultSectionSize());

    auto untick = [&](const QString& caption) {
        QHeaderView* header = table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(M::kNumber) + 5, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
        auto* menu = page->findChild<QMenu*>(QStringLiteral("columnMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        QStringList items;
        QAction* found = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->text() == caption)
                found = a;
        }
        // The row number and the buttons always stay; the alliance is never shown.
        EXPECT_EQ(items,
                  QStringList({"Луна", "Расстояние", "Координаты", "Название", "Ник", "Метка", "Металл", "Кристалл",
                               "Деитерий", "Энергия", "Флот", "Оборона", "Дата", "Добыча", "Б. тр.", "Добыча/ч"}));
        ASSERT_NE(found, nullptr) << caption.toStdString();
        EXPECT_TRUE(found->isChecked());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
        QApplication::processEvents();
    };
    untick(QStringLiteral("Энергия"));
    untick(QStringLiteral("Дата"));
    EXPECT_TRUE(table()->isColumnHidden(M::kEnergy));
    EXPECT_TRUE(table()->isColumnHidden(M::kDate));
    EXPECT_FALSE(table()->isColumnHidden(M::kNumber));
    // Short of room, the columns give up what they have beyond their widest text: with these two hidden,
    // "Добыча/ч" is seen whole in a window 1024 wide, and the numbers still fit their cells.
    EXPECT_LT(rightEdge(M::kProfit), before);
    EXPECT_TRUE(rightEdgeShown(M::kProfit)) << rightEdge(M::kProfit) << " > " << table()->viewport()->width();
    for (const auto& [c, widest] :
         {std::pair{M::kMetal, "0 + [00]"}, {M::kFleet, "0 + [00] ▲"}, {M::kProfit, "0 + [00] ?"}})
        EXPECT_GE(table()->columnWidth(c), table()->fontMetrics().horizontalAdvance(QString::fromUtf8(widest))) << c;
    EXPECT_EQ(table()->model()->headerData(M::kDistance, Qt::Horizontal, Qt::ToolTipRole).toString(), "Расстояние");

    // Ctrl+C still copies the hidden values.
    table()->selectRow(0);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(clipboard.content.contains("123456789012345")) << clipboard.content.toStdString();
    EXPECT_TRUE(clipboard.content.contains("10.08.2026 11:00:00") || clipboard.content.contains("08.10.2026 11:00:00"))
        << clipboard.content.toStdString();

    // The next start hides them too.
    open();
    EXPECT_TRUE(table()->isColumnHidden(M::kEnergy));
    EXPECT_TRUE(table()->isColumnHidden(M::kDate));
    EXPECT_FALSE(table()->isColumnHidden(M::kMetal));
    EXPECT_TRUE(table()->isColumnHidden(M::kAlliance));
}

} // namespace
} // namespace talvir::ui
