// SPDX-License-Identifier: GPL-3.0-or-later
// "История планеты" as the user reaches it: a report list row's statistics button, then the detail tab's button;
// the window's chart has one point per stored report of that planet in each of its five series, the table
// the growth per hour beside the mines' production, and a planet with one report says so; from the newest report
// to now, dashed lines of the resources the mines are expected to have added, up to the stores' capacity. A
// report whose probe did not see the fleet or the defence gives those lines no point.
#include "browse/ArchiveFixture.h"
#include "storage/Connection.h"
#include "storage/SettingsStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/PlanetHistoryWindow.h"
#include "ui/pages/ReportTableModel.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;

class PlanetHistoryTest : public ::testing::Test
{
  protected:
    // Universe 3 at speed 1; Колония at 1:150:5 reported three times (raided between the second and third), its
    // moon once; the list by time, newest first.
    void SetUp() override
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        auto colony = [](const char* date, std::int64_t metal, std::int64_t crystal, double fleet, double defence) {
            return test::StoredReport{.galaxy = 1,
                                      .system = 150,
                                      .position = 5,
                                      .date = date,
                                      .planetName = "Колония",
                                      .metal = metal,
                                      .crystal = crystal,
                                      .deuterium = metal / 10,
                                      .assaultPower = fleet,
                                      .defencePower = defence};
        };
        test::storeReports(db.path(), {colony("2026-06-14 08:00:00", 120000, 60000, 40000, 90000),
                                       colony("2026-06-14 14:00:00", 180000, 84000, 40000, 90000),
                                       colony("2026-06-15 08:00:00", 30000, 12000, 0, 120000),
                                       {.galaxy = 1,
                                        .system = 150,
                                        .position = 5,
                                        .date = "2026-06-13 08:00:00",
                                        .planetName = "Луна",
                                        .metal = 5000,
                                        .moon = 1}});
        // The mines of the first report: metal 10 and crystal 8 (the fixture leaves them 0).
        storage::Connection::open(db.path()).exec("UPDATE planet SET MetalMine = 10, CrystalMine = 8 WHERE ID = 1");

        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        for (auto [combo, item] :
             {std::pair{"Combo2", "Все"}, {"Combo3", "Все"}, {"Combo5", "По времени"}, {"Combo6", "По убыванию"}}) {
            auto* c = find<QComboBox>(combo);
            c->setCurrentIndex(c->findText(QString::fromUtf8(item)));
        }
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        ASSERT_EQ(find<QTableView>("poletablizi")->model()->rowCount(), 4);
    }

    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    PlanetHistoryWindow* openHistoryOfRow(int slot)
    {
        QTableView* table = find<QTableView>("poletablizi");
        QWidget* bar = table->indexWidget(table->model()->index(slot, ReportTableModel::kButtons));
        EXPECT_NE(bar, nullptr);
        QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("CmdStatistika")), Qt::LeftButton);
        auto* button = find<QPushButton>("historyButton");
        EXPECT_EQ(button->text(), "История планеты");
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return window->historyWindow();
    }
    QString growth(PlanetHistoryWindow* w, int row, int column)
    {
        auto* t = w->findChild<QTableWidget*>(QStringLiteral("historyGrowth"));
        return t && t->item(row, column) ? t->item(row, column)->text() : QStringLiteral("<none>");
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PlanetHistoryTest, ThePlanetsReportsOverTimeWithGrowthBesideProduction)
{
    EXPECT_FALSE(find<QPushButton>("historyButton")->isEnabled()); // no report shown yet
    PlanetHistoryWindow* w = openHistoryOfRow(0);                  // the newest: Колония 15.06 08:00
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "История планеты [1:150:5] Колония");
    for (QLineSeries* s : w->series())
        EXPECT_EQ(s->count(), 3) << s->name().toStdString(); // the moon is a planet of its own
    EXPECT_EQ(w->series()[0]->name(), "Металл");
    EXPECT_EQ(w->series()[0]->at(1).y(), 180000);
    EXPECT_EQ(w->series()[3]->name(), "Флот");
    EXPECT_EQ(w->series()[4]->at(2).y(), 120000);
    EXPECT_LT(w->series()[0]->at(0).x(), w->series()[0]->at(1).x());
    EXPECT_EQ(
        w->findChild<QLabel*>(QStringLiteral("historyNote"))->text(),
        "Докладов о планете [1:150:5] Колония: 3. Рост в час считается с предыдущего доклада с тем же названием.");
    for (QLineSeries* s : w->expectedSeries()) // no report of the planet holds its buildings
        EXPECT_EQ(s->count(), 0) << s->name().toStdString();
    // Six hours from 120000 to 180000 metal: 10000 an hour beside the 798 of metal mine 10; crystal 4000 beside
    // the 353 of crystal mine 8; then the raid: 150000 metal gone in 18 hours.
    EXPECT_EQ(growth(w, 0, 2), "--");
    EXPECT_EQ(growth(w, 1, 0), "14.06.2026 14:00:00");
    EXPECT_EQ(growth(w, 1, 2), "10000");
    EXPECT_EQ(growth(w, 1, 3), "798");
    EXPECT_EQ(growth(w, 1, 4), "4000");
    EXPECT_EQ(growth(w, 1, 5), "353");
    EXPECT_EQ(growth(w, 1, 6), "1000");
    EXPECT_EQ(growth(w, 1, 7), "--"); // no synthesizer level
    EXPECT_EQ(growth(w, 2, 2), "-8333");
    // Hovering a point names that report's values.
    w->hoverAt(static_cast<qint64>(w->series()[0]->at(1).x()) + 60000);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("historyHover"))->text(),
              "14.06.2026 14:00:00 Колония: металл 180000, кристалл 84000, дейтерий 18000, флот 40000, оборона 90000");

    if (const char* dir = std::getenv("TALVIR_SCREENSHOT_DIR")) {
        w->resize(1000, 560);
        QApplication::processEvents();
        w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/history-window.png"));
    }
}

TEST_F(PlanetHistoryTest, APlanetWithOneReportShowsOnePointAndSaysSo)
{
    PlanetHistoryWindow* w = openHistoryOfRow(3); // the moon, 13.06
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "История планеты [1:150:5] Луна");
    for (QLineSeries* s : w->series())
        EXPECT_EQ(s->count(), 1);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("historyNote"))->text(),
              "О планете [1:150:5] Луна есть только один доклад: график показывает одну точку, роста ещё не видно.");
    EXPECT_EQ(growth(w, 0, 2), "--");
    // The same window shows the next planet asked for.
    EXPECT_EQ(openHistoryOfRow(0), w);
    EXPECT_EQ(w->series()[0]->count(), 3);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PlanetHistoryTest, AFleetAndDefenceTheProbeDidNotSeeAreLeftOutNotDrawnAsNone)
{
    // The middle report a shallow probe: resources only. The defence value it holds (as an old archive's
    // record may) is no value seen either.
    storage::Connection::open(db.path()).exec(
        "UPDATE planet SET HasFleet = 0, HasDefence = 0, AssaultPower = 0, DefencePower = 500000 WHERE ID = 2");
    PlanetHistoryWindow* w = openHistoryOfRow(0);
    ASSERT_NE(w, nullptr);
    const auto& series = w->series();
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(series[k]->count(), 3) << series[k]->name().toStdString();
    // The lines join the two reports that saw the forces: 40000 then none seen (0), defence 90000 then 120000.
    ASSERT_EQ(series[3]->count(), 2);
    ASSERT_EQ(series[4]->count(), 2);
    for (QLineSeries* s : {series[3], series[4]}) {
        EXPECT_EQ(s->at(0).x(), series[0]->at(0).x());
        EXPECT_EQ(s->at(1).x(), series[0]->at(2).x());
    }
    EXPECT_EQ(series[3]->at(0).y(), 40000);
    EXPECT_EQ(series[3]->at(1).y(), 0);
    EXPECT_EQ(series[4]->at(1).y(), 120000);
    const auto forces = w->chart()->axes(Qt::Vertical, series[4]);
    ASSERT_EQ(forces.size(), 1);
    EXPECT_EQ(static_cast<QValueAxis*>(forces[0])->max(), 120000 * 1.05);

    auto* hover = w->findChild<QLabel*>(QStringLiteral("historyHover"));
    w->hoverAt(static_cast<qint64>(series[0]->at(1).x()));
    EXPECT_EQ(hover->text(),
              "14.06.2026 14:00:00 Колония: металл 180000, кристалл 84000, дейтерий 18000, флот ?, оборона ?");
    w->hoverAt(static_cast<qint64>(series[0]->at(2).x()));
    EXPECT_EQ(hover->text(), "15.06.2026 08:00:00 Колония: металл 30000, кристалл 12000, дейтерий 3000, флот 0, "
                             "оборона 120000");
    EXPECT_EQ(growth(w, 1, 2), "10000"); // the growth of the shallow report is there as before
}

// The same archive with the buildings of the middle report, the hour offset -3 and the clock a day after the
// newest report.
class PlanetHistoryExpectedTest : public PlanetHistoryTest
{
  protected:
    void SetUp() override
    {
        storage::SettingsStore(db.path()).writeHourOffset(-3);
        PlanetHistoryTest::SetUp();
        // Metal mine 10 (798 an hour), crystal mine 8 (353), no synthesizer; stores of 40000 and 75000.
        storage::Connection::open(db.path()).exec(
            "UPDATE planet SET HasBuildings = 1, MetalMine = 10, CrystalMine = 8, DeuteriumSynthesizer = 0, "
            "MetalStorage = 2, CrystalStorage = 3, DeuteriumTank = 0 WHERE ID = 2");
        clock.current = QDateTime(QDate(2026, 6, 16), QTime(2, 0, 0)); // server time 15.06.2026 23:00:00
    }
};

QString civil(qreal chartX)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(chartX)).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

std::vector<std::pair<QString, qreal>> pointsOf(const QLineSeries* s)
{
    std::vector<std::pair<QString, qreal>> out;
    for (const QPointF& p : s->points())
        out.emplace_back(civil(p.x()), p.y());
    return out;
}

TEST_F(PlanetHistoryExpectedTest, DashedLinesFromTheNewestReportToNowCappedByTheStores)
{
    // The newest report (15.06 08:00: metal 30000, crystal 12000, deuterium 3000) lacks its buildings: the
    // levels are those of the report before it.
    PlanetHistoryWindow* w = openHistoryOfRow(0);
    ASSERT_NE(w, nullptr);
    using Points = std::vector<std::pair<QString, qreal>>;
    // Metal fills its 40000 after 10000 / 798 hours (20:31:53) and stays there; crystal grows 15 hours;
    // deuterium has no synthesizer.
    EXPECT_EQ(pointsOf(w->expectedSeries()[0]),
              (Points{{"15.06.2026 08:00:00", 30000}, {"15.06.2026 20:31:53", 40000}, {"15.06.2026 23:00:00", 40000}}));
    EXPECT_EQ(pointsOf(w->expectedSeries()[1]),
              (Points{{"15.06.2026 08:00:00", 12000}, {"15.06.2026 23:00:00", 12000 + 15 * 353}}));
    EXPECT_EQ(pointsOf(w->expectedSeries()[2]), (Points{{"15.06.2026 08:00:00", 3000}, {"15.06.2026 23:00:00", 3000}}));
    for (std::size_t k = 0; k < 3; ++k) {
        QLineSeries* line = w->expectedSeries()[k];
        EXPECT_EQ(line->pen().style(), Qt::DashLine);
        EXPECT_EQ(line->color(), w->series()[k]->color()); // the resource's own colour
    }
    EXPECT_EQ(w->expectedSeries()[0]->name(), "Металл (ожидается)");
    // The time axis reaches now.
    const auto axes = w->chart()->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(static_cast<QDateTimeAxis*>(axes[0])->max().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
              "15.06.2026 23:00:00");
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("historyNote"))
                    ->text()
                    .endsWith("Пунктир: сколько ресурсов ожидается сейчас по шахтам и хранилищам."));

    // A clock before the newest report (an offset that puts now earlier): no line.
    clock.current = QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)); // server time 07:00
    w = openHistoryOfRow(0);
    for (QLineSeries* s : w->expectedSeries())
        EXPECT_EQ(s->count(), 0);
    if (const char* dir = std::getenv("TALVIR_SCREENSHOT_DIR")) {
        clock.current = QDateTime(QDate(2026, 6, 16), QTime(2, 0, 0));
        w = openHistoryOfRow(0);
        QApplication::processEvents();
        w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/history-expected.png"));
    }
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace talvir::ui
