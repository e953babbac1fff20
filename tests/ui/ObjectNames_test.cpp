// SPDX-License-Identifier: GPL-3.0-or-later
// Every name a user-level test (or a user's script of the window) finds a control by, spelled out once: the
// header the pages set them from must hold exactly these, and the pages must carry them.
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/MarkDialog.h"
#include "ui/pages/IntakePage.h"
#include "ui/pages/ObjectNames.h"
#include "ui/pages/ReportsPage.h"
#include "ui/pages/StatisticsPage.h"
#include "ui/pages/TransportPage.h"
#include "ui/pages/UniversePage.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::ui {
namespace {

namespace on = objectName;

enum class Owner { Reports, Universe, Intake, Transport, Statistics, Marks, Window, Menu, MenuItem };

struct Name
{
    const char* constant;
    std::string_view spelled;
    Owner owner;
};

const Name kNames[] = {
    {on::kFilterFrame, "Frame1", Owner::Reports},
    {on::kSelection, "Combo2", Owner::Reports},
    {on::kSelectionAmount, "Text4", Owner::Reports},
    {on::kTimeWindow, "Combo3", Owner::Reports},
    {on::kTimeAmount, "Text5", Owner::Reports},
    {on::kCalendarButton, "Command9", Owner::Reports},
    {on::kFilterKind, "Combo4", Owner::Reports},
    {on::kFilterValue, "Combo1", Owner::Reports},
    {on::kSortKey, "Combo5", Owner::Reports},
    {on::kSortDirection, "Combo6", Owner::Reports},
    {on::kOwnPlanet, "Combo7", Owner::Reports},
    {on::kRunButton, "cmd", Owner::Reports},
    {on::kPreviousButton, "Lastbtm", Owner::Reports},
    {on::kNextButton, "Nextbtm", Owner::Reports},
    {on::kFirstShown, "LabelNachalo", Owner::Reports},
    {on::kLastShown, "LabeKonez", Owner::Reports},
    {on::kResultCount, "Label5", Owner::Reports},
    {on::kDescription, "Label7", Owner::Reports},
    {on::kCalendarFrame, "Frame3", Owner::Reports},
    {on::kCalendar, "Calendar1", Owner::Reports},
    {on::kCalendarSave, "Command11", Owner::Reports},
    {on::kCalendarCancel, "Command10", Owner::Reports},
    {on::kReportList, "Frame6", Owner::Reports},
    {on::kUniverseSelector, "Combo8", Owner::Universe},
    {on::kUniverseNumber, "Text24", Owner::Universe},
    {on::kUniverseSpeed, "Text26", Owner::Universe},
    {on::kRedesignFlag, "Check1", Owner::Universe},
    {on::kIntakeFrame, "Frame40", Owner::Intake},
    {on::kStatisticsFrame, "Frame23", Owner::Intake},
    {on::kAllianceName, "Text21", Owner::Intake},
    {on::kIntakeBox, "RichTextBox1", Owner::Intake},
    {on::kOwnGalaxy, "Text2", Owner::Transport},
    {on::kOwnSystem, "Text6", Owner::Transport},
    {on::kOwnPosition, "Text8", Owner::Transport},
    {on::kTargetGalaxy, "Text3", Owner::Transport},
    {on::kTargetSystem, "Text7", Owner::Transport},
    {on::kTargetPosition, "Text9", Owner::Transport},
    {on::kCombustionLevel, "Text10", Owner::Transport},
    {on::kImpulseLevel, "Text11", Owner::Transport},
    {on::kHyperspaceLevel, "Text12", Owner::Transport},
    {on::kTargetMetal, "Text13", Owner::Transport},
    {on::kTargetCrystal, "Text14", Owner::Transport},
    {on::kTargetDeuterium, "Text15", Owner::Transport},
    {on::kReportTextBox, "ClipTextBox", Owner::Statistics},
    {on::kMarkMenu, "metkamenu", Owner::Marks},
    {on::kChooseMarkItem, "selectmetka", Owner::Marks},
    {on::kAddMarkItem, "InsertMetka", Owner::Marks},
    {on::kDeleteMarkItem, "DeleteMetka", Owner::Marks},
    {on::kTabs, "SSTab1", Owner::Window},
    {on::kFileMenu, "file", Owner::Menu},
    {on::kExportListItem, "exportList", Owner::MenuItem},
    {on::kCompactItem, "compactdb", Owner::MenuItem},
    {on::kRemoveCopiesItem, "dedupeReports", Owner::MenuItem},
    {on::kConvertOldItem, "convertOldArchive", Owner::MenuItem},
    {on::kCompactAndExitItem, "OptimExit", Owner::MenuItem},
    {on::kExitItem, "Exit", Owner::MenuItem},
    {on::kUniverseMenu, "UniMenu", Owner::Menu},
    {on::kSelectUniverseItem, "SelectUni", Owner::MenuItem},
    {on::kChangeUniverseItem, "ChangeUni", Owner::MenuItem},
    {on::kAddUniverseItem, "NewUni", Owner::MenuItem},
    {on::kDeleteUniverseItem, "DeleteUni", Owner::MenuItem},
    {on::kViewMenu, "View", Owner::Menu},
    {on::kViewReportsItem, "ViewDoc", Owner::MenuItem},
    {on::kFullNumbersItem, "fullNumbers", Owner::MenuItem},
    {on::kViewLogsItem, "ViewLog", Owner::MenuItem},
    {on::kViewScansItem, "ViewFal", Owner::MenuItem},
    {on::kAddMenu, "New", Owner::Menu},
    {on::kAddReportsItem, "NewDoc", Owner::MenuItem},
    {on::kAddStatisticsItem, "NewStat", Owner::MenuItem},
    {on::kAddLogItem, "NewLog", Owner::MenuItem},
    {on::kAddScanItem, "NewScan", Owner::MenuItem},
    {on::kCalculationsMenu, "Calc", Owner::Menu},
    {on::kFlightTimeItem, "CalcFleetTime", Owner::MenuItem},
    {on::kSettingsMenu, "nastr", Owner::Menu},
    {on::kReportDefaultsItem, "nastrDoc", Owner::MenuItem},
    {on::kTimeOffsetItem, "TimePropities", Owner::MenuItem},
    {on::kHelpMenu, "spravka", Owner::Menu},
    {on::kUsageHelpItem, "usageHelp", Owner::MenuItem},
    {on::kAboutItem, "News", Owner::MenuItem},
};

TEST(ObjectNames, EveryNameIsSpelledAsTheTabsCallItAndNoneIsUsedTwice)
{
    std::set<std::string_view> seen;
    for (const Name& n : kNames) {
        EXPECT_EQ(std::string_view(n.constant), n.spelled);
        EXPECT_TRUE(seen.insert(n.spelled).second) << n.spelled << " twice";
    }
}

// The names built from a prefix and an index: the first, a middle and the last index, and the one past each end
// that no control may carry.
struct IndexedName
{
    QString built;
    std::string_view spelled;
    Owner owner;
    bool present;
};

std::vector<IndexedName> indexedNames()
{
    return {
        {on::shipCount(0), "Text16_0", Owner::Transport, true},
        {on::shipCount(6), "Text16_6", Owner::Transport, true},
        {on::shipCount(12), "Text16_12", Owner::Transport, true},
        {on::shipCount(13), "Text16_13", Owner::Transport, false},
        {on::detailValue(6), "Label52_6", Owner::Statistics, false},
        {on::detailValue(7), "Label52_7", Owner::Statistics, true},
        {on::detailValue(38), "Label52_38", Owner::Statistics, true},
        {on::detailValue(70), "Label52_70", Owner::Statistics, true},
        {on::detailValue(71), "Label52_71", Owner::Statistics, false},
    };
}

TEST(ObjectNames, TheIndexedNamesAreSpelledAsTheTabsCallThemAndSitOnTheirTabsInRange)
{
    test::TempDatabase db;
    Session session;
    session.database = db.path();
    TransportPage transport(session);
    StatisticsPage statistics;
    for (const IndexedName& n : indexedNames()) {
        EXPECT_EQ(n.built.toStdString(), n.spelled);
        QObject* page = n.owner == Owner::Transport ? static_cast<QObject*>(&transport) : &statistics;
        EXPECT_EQ(page->findChild<QObject*>(n.built) != nullptr, n.present) << n.spelled;
    }
}

TEST(ObjectNames, ThePagesCarryTheirNames)
{
    test::TempDatabase db;
    Session session;
    session.database = db.path();
    testing::FakePrompter prompter;
    testing::FakeClipboard clipboard;
    testing::FakeClock clock;
    Ports ports{prompter, clipboard, clock};
    ReportsPage reports(session, ports);
    UniversePage universe(session, ports);
    IntakePage intake(session, ports);
    TransportPage transport(session);
    StatisticsPage statistics;
    MarkDialog marks(session, prompter);
    MainWindow window(db.path(), ports);
    for (const Name& n : kNames) {
        const QString name = QString::fromLatin1(n.constant);
        switch (n.owner) {
        case Owner::Reports:
            EXPECT_NE(reports.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Universe:
            EXPECT_NE(universe.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Intake:
            EXPECT_NE(intake.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Transport:
            EXPECT_NE(transport.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Statistics:
            EXPECT_NE(statistics.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Marks:
            EXPECT_NE(marks.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Window:
            EXPECT_NE(window.findChild<QObject*>(name), nullptr) << n.spelled;
            break;
        case Owner::Menu:
            EXPECT_NE(window.findChild<QMenu*>(name), nullptr) << n.spelled;
            break;
        case Owner::MenuItem:
            EXPECT_NE(window.findChild<QAction*>(name), nullptr) << n.spelled;
            break;
        }
    }
}

} // namespace
} // namespace talvir::ui
