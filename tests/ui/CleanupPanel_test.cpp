// SPDX-License-Identifier: GPL-3.0-or-later
// The frame "Очистка архива базы данных" on the reports tab, used as a user uses it: choosing the mode,
// typing the days, pressing "Очистить архив" and answering the question; checked by the messages, what the
// archive still holds and what the tab shows afterwards.
#include "storage/Connection.h"
#include "storage/ReportFixture.h"
#include "storage/ReportStore.h"
#include "ui/FakePorts.h"
#include "ui/LogCapture.h"
#include "ui/PageFixture.h"
#include "ui/pages/ReportsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace talvir::ui {
namespace {

using testing::FakePrompter;

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The fake prompter, with something another program does while the question is open.
class BusyArchivePrompter : public FakePrompter
{
  public:
    Answer ask(const QString& text, const QString& title) override
    {
        if (whileAsked)
            whileAsked();
        return FakePrompter::ask(text, title);
    }
    std::function<void()> whileAsked;
};

class CleanupPanelTest : public testing::PageTest<BusyArchivePrompter>
{
  protected:
    CleanupPanelTest()
    {
        session.universeNumber = QStringLiteral("3");
        session.ownPlanets = {{"1", "234", "5", "Родина"}};
        // The clock reads 08.10.2026 12:00:00 (FakeClock).
        storage::ReportStore(db.path()).saveBatch({test::makeReport(3, "давний", "09.08.2026 11:59:59"),
                                                   test::makeReport(3, "ровно", "09.08.2026 12:00:00"),
                                                   test::makeReport(3, "свежий", "10.08.2026 11:00:00"),
                                                   test::makeReport(3, "будущий", "12.31.2030 00:00:00"),
                                                   test::makeReport(4, "чужой", "01.01.2020 00:00:00")});
        page = std::make_unique<ReportsPage>(session, ports);
        page->resize(1400, 900);
        page->initialise();
        page->onUniverseLoaded();
        page->resetQuery();
        page->show();
        QApplication::processEvents();
    }

    template <class T = QWidget> T* find(const char* name)
    {
        T* w = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* mode() { return find<QComboBox>("cleanupMode"); }
    QLineEdit* days() { return find<QLineEdit>("cleanupDays"); }
    void chooseMode(const QString& item)
    {
        const int index = mode()->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        mode()->setCurrentIndex(index);
    }
    // Clears the box as a user does (select all, type over it).
    void typeDays(const QString& text)
    {
        days()->selectAll();
        QTest::keyClicks(days(), text);
    }
    void clean() { QTest::mouseClick(find<QPushButton>("cleanupButton"), Qt::LeftButton); }
    // Every coordinate, every time: the list shows the four reports of universe 3.
    void runQuery()
    {
        for (auto [combo, item] : {std::pair{"Combo2", "Все"}, std::pair{"Combo3", "Все"}}) {
            QComboBox* c = find<QComboBox>(combo);
            c->setCurrentIndex(c->findText(QString::fromUtf8(item)));
        }
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        ASSERT_TRUE(find("Frame6")->isVisibleTo(page.get()));
        ASSERT_EQ(runColour(), kRed);
    }
    QColor runColour() { return find<QPushButton>("cmd")->palette().color(QPalette::Button); }
    std::string left()
    {
        return test::queryText(db.path(), "SELECT ifnull(group_concat(Uni || ':' || nic, ','), '') FROM "
                                          "(SELECT Uni, nic FROM planet ORDER BY ID)");
    }

    std::unique_ptr<ReportsPage> page;
};

const std::string kAll = "3:давний,3:ровно,3:свежий,3:будущий,4:чужой";

TEST_F(CleanupPanelTest, StartsWithBothModesNoneChosenAndTheDaysBoxHidden)
{
    EXPECT_EQ(find<QGroupBox>("cleanupFrame")->title(), "Очистка архива базы данных");
    ASSERT_EQ(mode()->count(), 2);
    EXPECT_EQ(mode()->itemText(0), "Все");
    EXPECT_EQ(mode()->itemText(1), "Старше Х дней");
    EXPECT_EQ(mode()->currentText(), "");
    EXPECT_EQ(days()->text(), "1");
    EXPECT_FALSE(days()->isVisibleTo(page.get()));
    EXPECT_EQ(find<QPushButton>("cleanupButton")->text(), "Очистить архив");

    chooseMode("Старше Х дней");
    EXPECT_TRUE(days()->isVisibleTo(page.get()));
    chooseMode("Все");
    EXPECT_FALSE(days()->isVisibleTo(page.get()));
}

TEST_F(CleanupPanelTest, TheDaysBoxTurnsAnythingButA16BitNumberIntoOne)
{
    chooseMode("Старше Х дней");
    typeDays("30");
    EXPECT_EQ(days()->text(), "30");
    QTest::keyClick(days(), Qt::Key_Backspace);
    QTest::keyClick(days(), Qt::Key_Backspace);
    EXPECT_EQ(days()->text(), "1"); // emptied: "1" again at once
    typeDays("2.5");
    EXPECT_EQ(days()->text(), "2.5");
    typeDays("2,5"); // a decimal comma, as the flight calculator's fields read it
    EXPECT_EQ(days()->text(), "2,5");
    typeDays("40000"); // the fifth digit goes beyond 32767
    EXPECT_EQ(days()->text(), "1");
    QTest::keyClicks(days(), "x");
    EXPECT_EQ(days()->text(), "1");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(CleanupPanelTest, OlderThanAsksWithTheCutOffAndOnOkClearsToTheSecond)
{
    runQuery();
    chooseMode("Старше Х дней");
    typeDays("30");
    prompter.answers = {Answer::Ok};
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?\n"
                  "Будет удалено докладов: 1 (вселенная 3)."},
                 {Shown::Kind::Inform, "", "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 1."}});
    EXPECT_EQ(left(), "3:ровно,3:свежий,3:будущий,4:чужой");
    EXPECT_FALSE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(runColour(), kGreen);
}

TEST_F(CleanupPanelTest, ADecimalCommaReadsAsThePointAndRoundsToWholeDays)
{
    // "29,5" is 29.5 days, rounded to 30 (halves to the even number): the cut-off is 08.09.2026 12:00:00, so
    // the report one second older goes and the one at the cut-off stays.
    runQuery();
    chooseMode("Старше Х дней");
    typeDays("29,5");
    ASSERT_EQ(days()->text(), "29,5");
    prompter.answers = {Answer::Ok};
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?\n"
                  "Будет удалено докладов: 1 (вселенная 3)."},
                 {Shown::Kind::Inform, "", "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 1."}});
    EXPECT_EQ(left(), "3:ровно,3:свежий,3:будущий,4:чужой");
}

TEST_F(CleanupPanelTest, AllDoesNotLookAtTheHiddenDaysBox)
{
    chooseMode("Старше Х дней");
    typeDays("5");
    QTest::keyClick(days(), Qt::Key_Home);
    QTest::keyClicks(days(), "-");
    ASSERT_EQ(days()->text(), "-5");
    chooseMode("Все");
    ASSERT_FALSE(days()->isVisibleTo(page.get()));
    prompter.answers = {Answer::Ok};
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить все доклады?\nБудет удалено докладов: 4 (вселенная 3)."},
                 {Shown::Kind::Inform, "", "Архив доладов очищен, до 08.10.2026 12:00:00\nУдалено докладов: 4."}});
    EXPECT_EQ(left(), "4:чужой");
}

TEST_F(CleanupPanelTest, AllClearsEveryReportOfTheUniverseFutureOnesToo)
{
    chooseMode("Все");
    prompter.answers = {Answer::Ok};
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить все доклады?\nБудет удалено докладов: 4 (вселенная 3)."},
                 {Shown::Kind::Inform, "", "Архив доладов очищен, до 08.10.2026 12:00:00\nУдалено докладов: 4."}});
    EXPECT_EQ(left(), "4:чужой");
}

TEST_F(CleanupPanelTest, TheDoneMessageCountsWhatWasRemovedNotWhatWasAsked)
{
    // While the question is open another program adds two old reports of universe 3 and one of universe 4.
    prompter.whileAsked = [this] {
        storage::ReportStore(db.path()).saveBatch({test::makeReport(3, "поздний гость", "01.01.2021 00:00:00"),
                                                   test::makeReport(3, "ещё один", "01.02.2021 00:00:00"),
                                                   test::makeReport(4, "сосед", "01.02.2021 00:00:00")});
    };
    chooseMode("Старше Х дней");
    typeDays("30");
    prompter.answers = {Answer::Ok};
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?\n"
                  "Будет удалено докладов: 1 (вселенная 3)."},
                 {Shown::Kind::Inform, "", "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 3."}});
    EXPECT_EQ(left(), "3:ровно,3:свежий,3:будущий,4:чужой,4:сосед");
}

TEST_F(CleanupPanelTest, CancelLeavesTheArchiveAndTheListAsTheyWere)
{
    runQuery();
    for (const char* item : {"Все", "Старше Х дней"}) {
        SCOPED_TRACE(item);
        chooseMode(QString::fromUtf8(item));
        prompter.answers = {Answer::Cancel};
        clean();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Ask);
        prompter.shown.clear();
    }
    EXPECT_EQ(left(), kAll);
    EXPECT_TRUE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(runColour(), kRed);
}

TEST_F(CleanupPanelTest, NoModeOrANegativePeriodIsRefusedAndTheBoxReset)
{
    clean(); // nothing chosen yet
    expectShown({{Shown::Kind::Inform, "", "Период очистки не задан"}});

    prompter.shown.clear();
    chooseMode("Старше Х дней");
    typeDays("5");
    QTest::keyClick(days(), Qt::Key_Home);
    QTest::keyClicks(days(), "-");
    ASSERT_EQ(days()->text(), "-5");
    clean();
    expectShown({{Shown::Kind::Inform, "", "Период очистки не задан"}});
    EXPECT_EQ(days()->text(), "1");
    EXPECT_EQ(left(), kAll);
}

TEST_F(CleanupPanelTest, AFailedStatementWarnsAndDeletesNothing)
{
    runQuery();
    storage::Connection::openExisting(db.path()).exec(
        "CREATE TRIGGER stop BEFORE DELETE ON planet WHEN OLD.nic = 'будущий' BEGIN "
        "SELECT RAISE(ABORT, 'stop'); END");
    chooseMode("Все");
    prompter.answers = {Answer::Ok};
    testing::LogCapture log;
    clean();
    expectShown({{Shown::Kind::Ask, "",
                  "Вы действительно хотите удалить все доклады?\nБудет удалено докладов: 4 (вселенная 3)."},
                 {Shown::Kind::Inform, "Предупреждение", "Не удалось очистить архив."}});
    // The user gets the fixed text; standard error gets one line with the cause for the developer.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("talvir: Не удалось очистить архив: stop")});
    EXPECT_EQ(left(), kAll);
    EXPECT_TRUE(find("Frame6")->isVisibleTo(page.get()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace talvir::ui
