// SPDX-License-Identifier: GPL-3.0-or-later
// The marked reports tab driven through the main window as a user drives it: "Выполнить" on the reports
// tab, the mark button of list rows, the yellow row, the entries on tab "Отмеченные", taking back, the
// limit, deleting, and the buttons of a marked row.
#include "browse/ArchiveFixture.h"
#include "storage/Connection.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/MarkedPage.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportTableModel.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;
using L = ReportTableModel;
using K = MarkedTableModel;

const QColor kYellow(255, 255, 0);

// Report i of a fixture: planet "П<i+1>", player "Игрок<i+1>", one minute older than report i - 1, so the
// list (newest first) shows report i in row i.
test::StoredReport report(int i)
{
    test::StoredReport r;
    r.galaxy = 1;
    r.system = 100;
    r.position = 1 + i % 15;
    r.planetName = "П" + std::to_string(i + 1);
    r.nic = "Игрок" + std::to_string(i + 1);
    const int minutes = 12 * 60 - i;
    char date[32];
    std::snprintf(date, sizeof date, "2026-06-15 %02d:%02d:00", minutes / 60, minutes % 60);
    r.date = date;
    return r;
}

std::vector<test::StoredReport> reports(int count)
{
    std::vector<test::StoredReport> out;
    for (int i = 0; i < count; ++i)
        out.push_back(report(i));
    return out;
}

class MarkedPageTest : public ::testing::Test
{
  protected:
    // Universe 3 with two own planets is selected, "Все" chosen and "Выполнить" pressed.
    void start(const std::vector<test::StoredReport>& stored)
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"},
                                                         {{"1", "100", "5", "Родина"}, {"2", "50", "7", "Колония"}});
        test::storeReports(db.path(), stored);
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        click(find<QPushButton>("selectUniverseButton"));
        choose("Combo2", QStringLiteral("Все"));
        press("cmd");
        ASSERT_TRUE(prompter.shown.empty());
    }

    template <class W = QWidget> W* find(const char* name)
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void press(const char* button) { click(find<QPushButton>(button)); }
    void choose(const char* combo, const QString& item)
    {
        QComboBox* c = find<QComboBox>(combo);
        const int index = c->findText(item);
        ASSERT_GE(index, 0) << combo << " has no " << item.toStdString();
        c->setCurrentIndex(index);
    }
    QTabWidget* tabs() { return find<QTabWidget>("SSTab1"); }
    void showTab(int index) { tabs()->setCurrentIndex(index); }

    QTableView* list() { return find<QTableView>("poletablizi"); }
    QTableView* marked() { return find<QTableView>("poletablizi2"); }
    QToolButton* rowButton(QTableView* view, int row, int column, const char* name)
    {
        QWidget* bar = view->indexWidget(view->model()->index(row, column));
        EXPECT_NE(bar, nullptr) << name << " row " << row;
        return bar ? bar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // The user marks list row `slot` on the reports tab.
    void markRow(int slot)
    {
        showTab(0);
        click(rowButton(list(), slot, L::kButtons, "CmdDoklad"));
    }
    void markedButton(int row, const char* name)
    {
        showTab(1);
        click(rowButton(marked(), row, K::kButtons, name));
    }

    // The list rows painted yellow, and whether every other cell keeps the default background.
    std::vector<int> litRows()
    {
        std::vector<int> lit;
        QAbstractItemModel* m = list()->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            const QVariant first = m->index(row, 0).data(Qt::BackgroundRole);
            if (!first.isValid())
                continue;
            EXPECT_EQ(first.value<QBrush>().color(), kYellow) << "row " << row;
            for (int c = 0; c < L::kColumnCount; ++c)
                EXPECT_EQ(m->index(row, c).data(Qt::BackgroundRole).value<QBrush>().color(), kYellow) << c;
            lit.push_back(row);
        }
        return lit;
    }
    QString count() { return find<QLabel>("markedCount")->text(); }
    bool tableShown() { return find("Frame4")->isVisibleTo(window.get()); }
    QString cell(int row, int column) { return marked()->model()->index(row, column).data().toString(); }
    QStringList column(int c)
    {
        QStringList out;
        for (int row = 0; row < marked()->model()->rowCount(); ++row)
            out << cell(row, c);
        return out;
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MarkedPageTest, MarkingARowCopiesItToTheTabAndLightsIt)
{
    std::vector<test::StoredReport> stored = reports(3);
    test::StoredReport& r = stored[1];
    r.system = 90;
    r.position = 5;
    r.planetName = "Соседка";
    r.nic = "Анна";
    r.metka = "Враг";
    r.moon = 1;
    r.metal = 368769779;
    r.crystal = 1000;
    r.energy = 123456789012345;
    r.assaultPower = 25000;
    r.defencePower = 7;
    start(stored);
    EXPECT_EQ(tabs()->tabText(1), "Отмеченные");
    EXPECT_NE(tabs()->widget(1)->findChild<QWidget*>("MarkedPage"), nullptr);
    EXPECT_EQ(find<QLabel>("markedCaption")->text(), "Отмечено докладов:");
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(tableShown());

    markRow(1);
    EXPECT_EQ(litRows(), std::vector<int>{1});
    showTab(1);
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(tableShown());
    EXPECT_TRUE(marked()->isVisible());
    ASSERT_EQ(marked()->model()->rowCount(), 1);
    // Number, distance, origin, moon, coordinates, name, player, (hidden alliance), mark, buttons, the six
    // compact numbers, the date as the list shows it.
    const QStringList expected = {"1",
                                  "3650",
                                  "От [1:100:5] Родина",
                                  "Луна",
                                  "1",
                                  "90",
                                  "5",
                                  "Соседка",
                                  "Анна",
                                  "--",
                                  "Враг",
                                  "",
                                  "3 + [8]",
                                  "1 + [3]",
                                  "0",
                                  "1 + [14]",
                                  "2 + [4]",
                                  "7",
                                  "15.06.2026 11:59:00",
                                  "1 + [8]",  // loot (368769779 + 1000) / 2 = 184385389.5
                                  "7376",     // large transports
                                  "5 + [7]"}; // see below
    ASSERT_EQ(expected.size(), K::kColumnCount);
    for (int c = 0; c < K::kColumnCount; ++c)
        EXPECT_EQ(cell(0, c), expected[c]) << "column " << c;
    EXPECT_TRUE(marked()->isColumnHidden(K::kAlliance));
    EXPECT_FALSE(marked()->model()->index(0, 0).data(Qt::BackgroundRole).isValid()); // marked rows stay plain
    QAbstractItemModel* m = marked()->model();
    EXPECT_EQ(m->headerData(K::kDistance, Qt::Horizontal).toString(), "Расстояние");
    EXPECT_EQ(m->headerData(K::kGalaxy, Qt::Horizontal).toString(), "Координаты");
    EXPECT_EQ(m->headerData(K::kButtons, Qt::Horizontal).toString(), "Кнопки управления информацией");
    EXPECT_EQ(m->headerData(K::kDefence, Qt::Horizontal).toString(), "Оборона");
    EXPECT_EQ(m->headerData(K::kLoot, Qt::Horizontal).toString(), "Добыча");
    EXPECT_EQ(m->headerData(K::kTransports, Qt::Horizontal).toString(), "Б. тр.");
    EXPECT_EQ(m->headerData(K::kProfit, Qt::Horizontal).toString(), "Добыча/ч");
    // The loot per hour is flown from the entry's origin [1:100:5] to 1:90:5 (3650, as its row shows)
    // with universe 3's speed 1 and combustion level 6 (7500 × 1.6 = 12000): 6114 s each way, so
    // 184385389.5 / (12228 / 3600) = 54284606 an hour.

    // The next mark moves the light to its own row.
    markRow(0);
    EXPECT_EQ(litRows(), std::vector<int>{0});
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(column(K::kNumber), QStringList({"1", "2"}));
    EXPECT_EQ(column(K::kPlanetName), QStringList({"Соседка", "П1"}));
}

TEST_F(MarkedPageTest, PressingTheLitRowAgainTakesItsEntryBack)
{
    start(reports(3));
    markRow(1);
    markRow(1);
    EXPECT_EQ(count(), "0");
    EXPECT_TRUE(litRows().empty());
    EXPECT_FALSE(tableShown());

    markRow(0);
    markRow(2);
    markRow(2);
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(litRows().empty());
    EXPECT_EQ(column(K::kPlanetName), QStringList({"П1"}));
    // Only the lit row takes back: row 0, marked before, is added once more.
    markRow(0);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(litRows(), std::vector<int>{0});
    EXPECT_EQ(column(K::kPlanetName), QStringList({"П1", "П1"}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkedPageTest, TheStatusLineSaysWhetherTheRowWasMarkedOrTakenBack)
{
    start(reports(3));
    auto* status = window->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->currentMessage(), QString());
    struct Step
    {
        int slot;
        const char* message;
    };
    // Rows 0, 1, 2 show planets 1:100:1, 1:100:2, 1:100:3; only the row marked last takes its entry back.
    const Step steps[] = {
        {1, "Доклад отмечен: 1:100:2"}, {1, "Доклад убран из отмеченных: 1:100:2"},
        {0, "Доклад отмечен: 1:100:1"}, {2, "Доклад отмечен: 1:100:3"},
        {0, "Доклад отмечен: 1:100:1"}, {0, "Доклад убран из отмеченных: 1:100:1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        markRow(step.slot);
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(step.message));
    }
    EXPECT_EQ(count(), "2");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkedPageTest, TheOriginIsThePlanetTheListWasMeasuredFrom)
{
    start(reports(2));
    markRow(0);
    choose("Combo7", QStringLiteral("[2:50:7] Колония"));
    press("cmd");
    markRow(0);
    // A new choice in the list without a new run leaves the distances where they were measured from.
    choose("Combo7", QStringLiteral("[1:100:5] Родина"));
    markRow(1);
    showTab(1);
    EXPECT_EQ(column(K::kOrigin), QStringList({"От [1:100:5] Родина", "От [2:50:7] Колония", "От [2:50:7] Колония"}));
    EXPECT_EQ(column(K::kDistance), QStringList({"1020", "20000", "20000"}));
}

TEST_F(MarkedPageTest, ANewPageOrRunPutsTheLightOut)
{
    start(reports(80));
    markRow(0);
    EXPECT_EQ(litRows(), std::vector<int>{0});
    press("Nextbtm");
    EXPECT_TRUE(litRows().empty());
    markRow(0); // a different report in the same row: added
    EXPECT_EQ(count(), "2");
    press("Lastbtm");
    EXPECT_TRUE(litRows().empty());
    markRow(0); // the first report again, added a second time
    EXPECT_EQ(count(), "3");
    press("cmd");
    EXPECT_TRUE(litRows().empty());
    markRow(0);
    EXPECT_EQ(count(), "4");
    EXPECT_EQ(column(K::kPlanetName).first(), "П1");
}

TEST_F(MarkedPageTest, FiftyOneEntriesThenTheLimitMessage)
{
    start(reports(60));
    // Row by row through the pages until 51 are marked.
    int marked = 0;
    while (marked < 51) {
        showTab(0);
        const int rows = list()->model()->rowCount();
        for (int slot = 0; slot < rows && marked < 51; ++slot, ++marked)
            markRow(slot);
        if (marked < 51)
            press("Nextbtm");
    }
    EXPECT_EQ(count(), "51");
    const std::vector<int> lit = litRows();
    ASSERT_EQ(lit.size(), 1u);
    ASSERT_TRUE(prompter.shown.empty());

    // A 52nd press on a row that is not lit: the message, nothing else.
    const int other = lit[0] == 0 ? 1 : 0;
    markRow(other);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, testing::Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[0].text, "Превышен лимит отмеченных докладов");
    EXPECT_EQ(prompter.shown[0].title, "");
    EXPECT_EQ(count(), "51");
    EXPECT_EQ(litRows(), lit);
    EXPECT_EQ(column(K::kNumber).last(), "51");
    EXPECT_EQ(column(K::kPlanetName).last(), "П51");

    // The lit row still takes its entry back.
    markRow(lit[0]);
    EXPECT_EQ(count(), "50");
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(MarkedPageTest, DeletingMovesTheRowsUpAndTheyKeepTheirNumbers)
{
    start(reports(3));
    markRow(0);
    markRow(1);
    markRow(2);
    markedButton(0, "CmdDelete2");
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(column(K::kNumber), QStringList({"2", "3"}));
    EXPECT_EQ(column(K::kPlanetName), QStringList({"П2", "П3"}));
    EXPECT_EQ(column(K::kNickname), QStringList({"Игрок2", "Игрок3"}));
    EXPECT_TRUE(tableShown());
    // No list row is lit any more, so the row marked last is added again, not taken back.
    EXPECT_TRUE(litRows().empty());
    markRow(2);
    EXPECT_EQ(column(K::kPlanetName), QStringList({"П2", "П3", "П3"}));
    EXPECT_EQ(column(K::kNumber), QStringList({"2", "3", "3"}));

    markedButton(1, "CmdDelete2");
    EXPECT_EQ(column(K::kPlanetName), QStringList({"П2", "П3"}));
    EXPECT_EQ(column(K::kNumber), QStringList({"2", "3"}));
}

TEST_F(MarkedPageTest, DeletingTheOnlyEntryHidesTheTable)
{
    start(reports(2));
    markRow(1);
    showTab(1);
    EXPECT_TRUE(tableShown());
    markedButton(0, "CmdDelete2");
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(tableShown());
    EXPECT_FALSE(marked()->isVisible());
    EXPECT_FALSE(marked()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(litRows().empty());
    // The next mark shows it again, numbered from 1.
    markRow(0);
    showTab(1);
    EXPECT_TRUE(tableShown());
    EXPECT_EQ(column(K::kNumber), QStringList({"1"}));
}

TEST_F(MarkedPageTest, RowButtonsActOnTheEntryTheRowShowsNow)
{
    start(reports(3));
    markRow(0);
    markRow(1);
    markRow(2);
    std::vector<std::pair<MarkedButton, RowCopy>> handed;
    QObject::connect(find<MarkedPage>("MarkedPage"), &MarkedPage::entryButtonPressed,
                     [&](MarkedButton b, const RowCopy& row) { handed.emplace_back(b, row); });

    struct Case
    {
        const char* name;
        QString tip;
    };
    const Case cases[] = {{"CmdStatistika2", "Статистика"},
                          {"CmdMetka2", "Метка"},
                          {"CmdTransport2", "Транспорт"},
                          {"CmdDelete2", "Удалить из отмеченных"}};
    showTab(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* b = rowButton(marked(), 0, K::kButtons, c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), c.tip);
        EXPECT_FALSE(b->icon().isNull());
    }

    markedButton(0, "CmdDelete2"); // rows 0 and 1 now show the second and third entries
    EXPECT_TRUE(handed.empty());

    markedButton(0, "CmdStatistika2");
    EXPECT_EQ(tabs()->currentIndex(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(tabs()->isTabEnabled(i)) << i;
    // The detail tab shows the entry of row 0 now, the second one marked.
    EXPECT_EQ(find<QLabel>("LabelName")->text(), "П2");
    EXPECT_EQ(find<QLabel>("LabelDistance")->text(), "1015");
    markedButton(1, "CmdTransport2");
    EXPECT_EQ(tabs()->currentIndex(), 2);
    // The calculator got the third entry's target, not yet calculated.
    EXPECT_EQ(find<QLabel>("toPlanetLine")->text(), "[1:100:3] П3");
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), "3");
    EXPECT_EQ(find<QLabel>("LabelName")->text(), "П3");
    markedButton(0, "CmdMetka2");
    EXPECT_EQ(tabs()->currentIndex(), 1); // the mark dialog opens beside the tabs
    auto* dialog = find<QWidget>("MarkDialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>("playerLabel")->text(), "Игрок2");

    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0].first, MarkedButton::Detail);
    EXPECT_EQ(handed[0].second[9], "П2");
    EXPECT_EQ(handed[0].second[78], "1015"); // [1:100:2] from [1:100:5]
    EXPECT_EQ(handed[1].first, MarkedButton::Transport);
    EXPECT_EQ(handed[1].second[9], "П3");
    EXPECT_EQ(handed[2].first, MarkedButton::PlayerMark);
    EXPECT_EQ(handed[2].second[6], "Игрок2");
}

TEST_F(MarkedPageTest, ColumnWidthsComeFromTheLongestTextsOfTheResultsMarkedFrom)
{
    std::vector<test::StoredReport> stored = reports(4);
    for (auto& r : stored)
        r.nic = "Ян";
    stored[3].nic = "ОченьДлинныйНикИгрока"; // 21 characters, in a row that is never marked
    start(stored);
    markRow(0);
    showTab(1);
    // W(21) = 2100 twips = 140 pixels, from the result the entry came from.
    EXPECT_EQ(marked()->columnWidth(K::kNickname), 140);
    // A result of short names alone does not narrow it while the table holds entries...
    choose("Combo4", QStringLiteral("Игроки"));
    choose("Combo1", QStringLiteral("Ян"));
    press("cmd");
    markRow(0);
    showTab(1);
    EXPECT_EQ(marked()->columnWidth(K::kNickname), 140);
    // ...but once the table is empty the next entry sizes it anew: W(2) = 800 twips = 53 pixels.
    markedButton(0, "CmdDelete2");
    markedButton(0, "CmdDelete2");
    markRow(1);
    showTab(1);
    EXPECT_EQ(marked()->columnWidth(K::kNickname), 53);
    // The origin column fits its text.
    EXPECT_GT(marked()->columnWidth(K::kOrigin), marked()->fontMetrics().horizontalAdvance(cell(0, K::kOrigin)));
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// A marked report keeps what its report did not see: "?" for the fleet or defence, " ?" after the loot per
// hour, and the same tooltips as the report list.
TEST_F(MarkedPageTest, AnEntryShowsTheSectionsItsReportDidNotSee)
{
    std::vector<test::StoredReport> stored = reports(3);
    stored[0].metal = 1000000;
    stored[0].assaultPower = 25000;
    stored[0].sections = "f";
    stored[1].sections = "";
    start(stored);
    markRow(0);
    markRow(1);
    markRow(2);
    showTab(1);
    auto tip = [&](int row, int column) {
        return marked()->model()->index(row, column).data(Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(cell(0, K::kFleet), "2 + [4]");
    EXPECT_EQ(tip(0, K::kFleet), "25\u202F000");
    EXPECT_EQ(cell(0, K::kDefence), "?");
    EXPECT_EQ(tip(0, K::kDefence), "Оборона не видна в докладе");
    // 500000 loot flown from [1:100:5] to 1:100:1 (1020) at 12000: 3237 s each way, 278035 an hour.
    EXPECT_EQ(cell(0, K::kProfit), "2 + [5] ?");
    EXPECT_EQ(tip(0, K::kProfit), "278\u202F035\nДобыча известна, риск неизвестен: оборона не видна в докладе");
    EXPECT_EQ(tip(0, K::kMetal), "1\u202F000\u202F000");
    EXPECT_EQ(cell(1, K::kFleet), "?");
    EXPECT_EQ(tip(1, K::kFleet), "Флот не виден в докладе");
    EXPECT_EQ(cell(1, K::kDefence), "?");
    EXPECT_EQ(cell(1, K::kProfit), "--"); // no loot, so nothing at risk either
    EXPECT_EQ(tip(1, K::kProfit), "");
    EXPECT_EQ(cell(2, K::kFleet), "0");
    EXPECT_EQ(cell(2, K::kDefence), "0");
    EXPECT_EQ(tip(2, K::kDefence), "");
}

// A planet scanned deep yesterday and shallow today: both lists show today's report with yesterday's fleet and
// defence, grey after "≈", and say where they come from (24 hours before); the loot per hour then carries no " ?". A
// planet seen by no deep report keeps its "?".
TEST_F(MarkedPageTest, SectionsTheReportLacksComeFromTheOlderReportOfThePlanet)
{
    std::vector<test::StoredReport> stored = reports(3);
    stored[0].sections = "";
    stored[0].metal = 1000000;
    stored[1] = stored[0]; // the same planet, a day earlier, deep
    stored[1].date = "2026-06-14 12:00:00";
    stored[1].sections = "fdbt";
    stored[1].assaultPower = 150000;
    stored[1].defencePower = 700;
    stored[2].sections = "";
    start(stored);
    showTab(0);
    auto data = [&](QTableView* view, int row, int column, int role) {
        return view->model()->index(row, column).data(role);
    };
    const QString line = QStringLiteral("Из доклада от 14.06.2026 12:00:00 (24 ч раньше)");
    for (QTableView* view : {list(), marked()}) {
        const bool inList = view == list();
        SCOPED_TRACE(inList ? "report list" : "marked list");
        const int fleet = inList ? L::kFleet : K::kFleet;
        const int defence = inList ? L::kDefence : K::kDefence;
        const int profit = inList ? L::kProfit : K::kProfit;
        if (!inList) {
            markRow(0);
            markRow(1);
            showTab(1);
        }
        const int other = 1; // the planet seen by no deep report (the deep one is the list's last row)
        EXPECT_EQ(data(view, 0, fleet, Qt::DisplayRole).toString(), "≈ 1 + [5]");
        EXPECT_EQ(data(view, 0, fleet, Qt::ToolTipRole).toString(), "150\u202F000\n" + line);
        EXPECT_EQ(data(view, 0, fleet, Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));
        EXPECT_EQ(data(view, 0, defence, Qt::DisplayRole).toString(), "≈ 700");
        EXPECT_EQ(data(view, 0, defence, Qt::ToolTipRole).toString(), line);
        EXPECT_FALSE(data(view, 0, profit, Qt::DisplayRole).toString().endsWith(" ?"));
        EXPECT_FALSE(data(view, 0, inList ? L::kMetal : K::kMetal, Qt::ForegroundRole).isValid());
        EXPECT_EQ(data(view, other, fleet, Qt::DisplayRole).toString(), "?");
        EXPECT_FALSE(data(view, other, fleet, Qt::ForegroundRole).isValid());
    }
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// "К прилёту" on the reports tab counts the marked entries' loot on arrival as well, from each entry's origin,
// with the mines of the planet's older report; off again, the reported loot comes back.
TEST_F(MarkedPageTest, LootOnArrivalFollowsTheCheckBox)
{
    std::vector<test::StoredReport> stored = reports(2);
    stored[0].sections = "";
    stored[0].metal = 40000;
    stored[1] = stored[0]; // the same planet a day before, with its buildings
    stored[1].date = "2026-06-14 12:00:00";
    stored[1].sections = "fdb";
    stored[1].metal = 0;
    start(stored);
    {
        storage::Connection c = storage::Connection::openExisting(db.path());
        storage::Statement levels = c.prepare("UPDATE planet SET MetalMine = ?, MetalStorage = ? WHERE ID = ?");
        levels.bindAll({std::int64_t{20}, std::int64_t{10}, std::int64_t{2}});
        levels.step();
    }
    press("cmd");
    markRow(0);
    showTab(1);
    ASSERT_EQ(cell(0, K::kLoot), "2 + [4]"); // 40000 / 2
    showTab(0);
    QCheckBox* box = find<QCheckBox>("atArrival");
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    showTab(1);
    // Four months on (the clock is at 08.10.2026) the mine has filled its store of level 10: 5355000 metal.
    EXPECT_EQ(cell(0, K::kLoot), "2 + [6]");
    EXPECT_EQ(marked()->model()->index(0, K::kLoot).data(Qt::ToolTipRole).toString(), "2\u202F677\u202F500");
    showTab(0);
    QTest::mouseClick(box, Qt::LeftButton);
    showTab(1);
    EXPECT_EQ(cell(0, K::kLoot), "2 + [4]");
    EXPECT_TRUE(prompter.shown.empty());
}

// "Просмотр" > "Полные числа": both lists write every number in full, grouped, their columns as wide as the
// numbers need; the choice comes back at the next start.
TEST_F(MarkedPageTest, FullNumbersInBothListsRemembered)
{
    std::vector<test::StoredReport> stored = reports(2);
    stored[0].metal = 368769779;
    stored[0].energy = 123456789012345;
    stored[0].assaultPower = 25000;
    start(stored);
    markRow(0);
    showTab(0);
    auto listCell = [&](int column) { return list()->model()->index(0, column).data().toString(); };
    auto listTip = [&](int column) { return list()->model()->index(0, column).data(Qt::ToolTipRole).toString(); };
    ASSERT_EQ(listCell(L::kMetal), "3 + [8]");
    ASSERT_EQ(listTip(L::kMetal), "368\u202F769\u202F779");
    ASSERT_EQ(cell(0, K::kEnergy), "1 + [14]");

    auto* item = find<QAction>("fullNumbers");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Полные числа");
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    auto* viewMenu = find<QMenu>("View");
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_TRUE(viewMenu->actions().contains(item));
    item->trigger();
    EXPECT_TRUE(item->isChecked());

    EXPECT_EQ(listCell(L::kMetal), "368\u202F769\u202F779");
    EXPECT_EQ(listTip(L::kMetal), ""); // nothing more to say
    EXPECT_EQ(listCell(L::kEnergy), "123\u202F456\u202F789\u202F012\u202F345");
    EXPECT_EQ(listCell(L::kFleet), "25\u202F000");
    EXPECT_EQ(cell(0, K::kMetal), "368\u202F769\u202F779");
    EXPECT_EQ(cell(0, K::kEnergy), "123\u202F456\u202F789\u202F012\u202F345");
    // The columns follow: the whole number fits in both lists.
    const QString energy = listCell(L::kEnergy);
    EXPECT_GE(list()->columnWidth(L::kEnergy), list()->fontMetrics().horizontalAdvance(energy));
    EXPECT_GE(marked()->columnWidth(K::kEnergy), marked()->fontMetrics().horizontalAdvance(energy));
    // The row buttons stay in their cells.
    EXPECT_NE(rowButton(list(), 0, L::kButtons, "CmdDoklad"), nullptr);

    // The next start shows them in full at once.
    window.reset();
    window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
    window->show();
    // The universe chosen last in this archive is chosen again by the start itself.
    choose("Combo2", QStringLiteral("Все"));
    press("cmd");
    EXPECT_TRUE(find<QAction>("fullNumbers")->isChecked());
    EXPECT_EQ(listCell(L::kMetal), "368\u202F769\u202F779");
    EXPECT_EQ(cell(0, K::kMetal), "368\u202F769\u202F779"); // the marked entry came back from the archive

    // Unticked, the compact form and its widths come back.
    const int fullWidth = list()->columnWidth(L::kEnergy);
    find<QAction>("fullNumbers")->trigger();
    EXPECT_EQ(listCell(L::kMetal), "3 + [8]");
    EXPECT_EQ(cell(0, K::kMetal), "3 + [8]");
    EXPECT_LT(list()->columnWidth(L::kEnergy), fullWidth);
}

} // namespace
} // namespace talvir::ui
