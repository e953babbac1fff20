// SPDX-License-Identifier: GPL-3.0-or-later
// The settings as the user meets them: the stored defaults on the reports tab at start-up, the dialog
// "Настройки докладов" and the dialog "Настройка времени", checked on screen and in the archive.
#include "storage/Connection.h"
#include "storage/SettingsStore.h"
#include "ui/PageFixture.h"
#include "ui/dialogs/ReportDefaultsDialog.h"
#include "ui/dialogs/TimeOffsetDialog.h"
#include "ui/pages/ReportsPage.h"
#include "ui/pages/SettingsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

class SettingsTest : public testing::PageTest<>
{
  protected:
    SettingsTest()
    {
        session.universeNumber = QStringLiteral("3");
        session.ownPlanets = {{"1", "100", "5", "Родина"}};
    }

    // Start-up as the main window runs it, on a fresh pair of pages.
    void startUp()
    {
        settings.reset();
        reports = std::make_unique<ReportsPage>(session, ports);
        settings = std::make_unique<SettingsPage>(session, ports);
        QObject::connect(settings.get(), &SettingsPage::defaultsChanged, reports.get(),
                         qOverload<const universe::ReportDefaults&>(&ReportsPage::applyDefaults));
        reports->initialise();
        reports->onUniverseLoaded();
        settings->makeProperties();
        reports->resetQuery();
        reports->show();
    }

    void sql(const char* statement) { storage::Connection::open(db.path()).exec(statement); }
    storage::SettingsRow stored() { return storage::SettingsStore(db.path()).read().value(); }

    template <class T = QWidget> T* in(QObject* owner, const char* name)
    {
        T* w = owner->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString list(const char* combo) { return in<QComboBox>(reports.get(), combo)->currentText(); }
    QString box(const char* edit) { return in<QLineEdit>(reports.get(), edit)->text(); }
    bool holderChecked(const char* option) { return in<QRadioButton>(settings.get(), option)->isChecked(); }

    ReportDefaultsDialog* openDefaults()
    {
        settings->openReportDefaults();
        auto* dialog = settings->findChild<ReportDefaultsDialog*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    TimeOffsetDialog* openOffset()
    {
        settings->openTimeOffset();
        auto* dialog = settings->findChild<TimeOffsetDialog*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    void click(QObject* owner, const char* name)
    {
        QTest::mouseClick(in<QAbstractButton>(owner, name), Qt::LeftButton);
    }
    void type(QObject* owner, const char* name, const QString& text)
    {
        QLineEdit* edit = in<QLineEdit>(owner, name);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    std::unique_ptr<ReportsPage> reports;
    std::unique_ptr<SettingsPage> settings;
};

TEST_F(SettingsTest, StartUpAppliesTheStoredDefaultsAndOffset)
{
    // The archive's own row: sort by time descending, distance 20001, every time; offset -1 added here.
    ASSERT_TRUE(storage::SettingsStore(db.path()).writeHourOffset(-1));
    startUp();
    EXPECT_EQ(list("Combo3"), "Все");
    EXPECT_EQ(list("Combo2"), "По расстоянию");
    EXPECT_EQ(list("Combo5"), "По времени");
    EXPECT_EQ(list("Combo6"), "По убыванию");
    EXPECT_EQ(box("Text4"), "20001");
    EXPECT_EQ(box("Text5"), "1");
    EXPECT_EQ(in<QLabel>(reports.get(), "Label7")->text(),
              "От планеты [1:100:5] Родина С расстояние до 20001 сортировка По времени По убыванию");
    EXPECT_EQ(session.hourOffset, -1);

    for (const char* option : {"timeOption0", "selectionOption3", "sortOption1", "directionOption1"})
        EXPECT_TRUE(holderChecked(option)) << option;
    EXPECT_EQ(in<QLineEdit>(settings.get(), "timeAmountBox")->text(), "1");
    EXPECT_EQ(in<QLineEdit>(settings.get(), "selectionValueBox")->text(), "20001");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SettingsTest, ThePageSaysWhenTheDefaultsChangeWithoutAReportsTab)
{
    // Alone, the page only announces the defaults: at start-up and after "Изменить настройки ".
    SettingsPage alone(session, ports);
    QSignalSpy changed(&alone, &SettingsPage::defaultsChanged);
    alone.makeProperties();
    ASSERT_EQ(changed.count(), 1);
    const auto first = changed.at(0).at(0).value<universe::ReportDefaults>();
    EXPECT_EQ(first.selectionIndex, 3);
    EXPECT_EQ(first.selectionValue, "20001");
    EXPECT_EQ(first.sortIndex, 1);
    EXPECT_EQ(first.directionIndex, 1);

    alone.openReportDefaults();
    auto* dialog = alone.findChild<ReportDefaultsDialog*>();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "sortOption0");
    click(dialog, "changeButton");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<universe::ReportDefaults>().sortIndex, 0);
}

TEST_F(SettingsTest, StoredIndexOutsideItsListFallsBackToTheFirstItem)
{
    sql("UPDATE Properties SET TimeUnit = 7, SortKey = 14, SortDirection = -1 WHERE ID = 1");
    startUp();
    EXPECT_EQ(list("Combo3"), "Все");
    EXPECT_EQ(list("Combo5"), "По расстоянию");
    EXPECT_EQ(list("Combo6"), "По возрастанию");
    EXPECT_EQ(list("Combo2"), "По расстоянию");
    EXPECT_TRUE(holderChecked("sortOption0"));
}

TEST_F(SettingsTest, StoredLootPerHourKeyIsTheFourteenthItem)
{
    sql("UPDATE Properties SET SortKey = 13 WHERE ID = 1");
    startUp();
    EXPECT_EQ(list("Combo5"), "По добыче в час");
    EXPECT_TRUE(holderChecked("sortOption13"));
}

TEST_F(SettingsTest, UnreadableSettingsStopQuietlyWithZeros)
{
    sql("DROP TABLE Properties");
    session.hourOffset = 5;
    startUp();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(list("Combo3"), "Все");
    EXPECT_EQ(list("Combo2"), "Все");
    EXPECT_EQ(list("Combo5"), "По расстоянию");
    EXPECT_EQ(list("Combo6"), "По возрастанию");
    EXPECT_EQ(box("Text5"), "0");
    EXPECT_EQ(session.hourOffset, 0);
}

TEST_F(SettingsTest, ChangedDefaultsShowAtOnceAndAfterARestart)
{
    startUp();
    ReportDefaultsDialog* dialog = openDefaults();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Настройки докладов");
    EXPECT_EQ(in<QPushButton>(dialog, "changeButton")->text(), "Изменить настройки ");
    EXPECT_EQ(in<QPushButton>(dialog, "cancelButton")->text(), "Отмена");
    // Preset from the holder panel, worded as the dialog words it.
    EXPECT_TRUE(in<QRadioButton>(dialog, "sortOption1")->isChecked());
    EXPECT_EQ(in<QRadioButton>(dialog, "timeOption4")->text(), "Календать");
    EXPECT_EQ(in<QRadioButton>(dialog, "sortOption5")->text(), "По меткам");
    EXPECT_EQ(in<QRadioButton>(dialog, "sortOption9")->text(), "По деитерию");
    EXPECT_EQ(in<QRadioButton>(dialog, "sortOption10")->text(), "По силе (флот + оборона)");

    click(dialog, "sortOption12");
    click(dialog, "directionOption1");
    click(dialog, "timeOption1");
    type(dialog, "timeAmountBox", "24");
    click(dialog, "changeButton");

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Настройки обновлены.");
    EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(list("Combo5"), "По обороне");
    EXPECT_EQ(list("Combo6"), "По убыванию");
    EXPECT_EQ(list("Combo3"), "Часы");
    EXPECT_EQ(box("Text5"), "24");
    EXPECT_TRUE(holderChecked("sortOption12"));
    EXPECT_EQ(stored(), (storage::SettingsRow{1, 24, 3, 20001, 12, 1, 0}));

    startUp();
    EXPECT_EQ(list("Combo5"), "По обороне");
    EXPECT_EQ(list("Combo6"), "По убыванию");
    EXPECT_EQ(list("Combo3"), "Часы");
    EXPECT_EQ(box("Text5"), "24");
}

TEST_F(SettingsTest, CancelChangesNothing)
{
    startUp();
    ReportDefaultsDialog* dialog = openDefaults();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "sortOption5");
    click(dialog, "selectionOption0");
    type(dialog, "selectionValueBox", "7");
    click(dialog, "cancelButton");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(list("Combo5"), "По времени");
    EXPECT_EQ(list("Combo2"), "По расстоянию");
    EXPECT_EQ(box("Text4"), "20001");
    EXPECT_TRUE(holderChecked("sortOption1"));
    EXPECT_EQ(stored(), (storage::SettingsRow{0, 1, 3, 20001, 1, 1, 0}));

    // The next opening starts from the holder panel again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = openDefaults();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(in<QRadioButton>(dialog, "sortOption1")->isChecked());
    EXPECT_EQ(in<QLineEdit>(dialog, "selectionValueBox")->text(), "20001");
}

TEST_F(SettingsTest, AmountsThatWouldNotReadBackAreNotStored)
{
    startUp();
    for (const char* amount : {"2.5", "abc", "2147483648", ""}) {
        SCOPED_TRACE(amount);
        prompter.shown.clear();
        ReportDefaultsDialog* dialog = openDefaults();
        ASSERT_NE(dialog, nullptr);
        click(dialog, "sortOption7");
        type(dialog, "selectionValueBox", QString::fromUtf8(amount));
        click(dialog, "changeButton");
        EXPECT_EQ(prompter.texts(), std::vector<QString>({"Не удалось обновить настройки"}));
        EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored(), (storage::SettingsRow{0, 1, 3, 20001, 1, 1, 0}));
        // The choice is in force for this run all the same; the unreadable distance is repaired on the tab.
        EXPECT_EQ(list("Combo5"), "По металлу");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsTest, ADistanceBeyondSixteenBitsIsStoredAndComesBack)
{
    // Two galaxies away is 40000: a default distance, not a number to be cut to 16 bits.
    startUp();
    ReportDefaultsDialog* dialog = openDefaults();
    ASSERT_NE(dialog, nullptr);
    type(dialog, "selectionValueBox", "40000");
    click(dialog, "changeButton");
    EXPECT_EQ(prompter.texts(), std::vector<QString>({"Настройки обновлены."}));
    EXPECT_EQ(stored(), (storage::SettingsRow{0, 1, 3, 40000, 1, 1, 0}));
    EXPECT_EQ(box("Text4"), "40000");

    startUp();
    EXPECT_EQ(box("Text4"), "40000");
    EXPECT_EQ(in<QLineEdit>(settings.get(), "selectionValueBox")->text(), "40000");
    EXPECT_EQ(in<QLabel>(reports.get(), "Label7")->text(),
              "От планеты [1:100:5] Родина С расстояние до 40000 сортировка По времени По убыванию");
}

TEST_F(SettingsTest, AnUnreadableSettingKeepsTheOnesReadBeforeIt)
{
    sql("UPDATE Properties SET TimeUnit = 1, TimeAmount = 6, SortKey = 40000, HourOffset = -2 WHERE ID = 1");
    session.hourOffset = 5;
    startUp();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(list("Combo3"), "Часы");
    EXPECT_EQ(box("Text5"), "6");
    EXPECT_EQ(list("Combo2"), "По расстоянию");
    EXPECT_EQ(box("Text4"), "20001");
    // The sort key and everything behind it are 0.
    EXPECT_EQ(list("Combo5"), "По расстоянию");
    EXPECT_EQ(list("Combo6"), "По возрастанию");
    EXPECT_EQ(session.hourOffset, 0);
}

TEST_F(SettingsTest, MissingSettingsRowNamesTheFieldsToAdd)
{
    startUp();
    sql("DELETE FROM Properties");
    ReportDefaultsDialog* dialog = openDefaults();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "changeButton");
    EXPECT_EQ(prompter.texts(),
              std::vector<QString>({"Добавьте таблицу Propeties в бд с полями ID=1 и еще 6 полями."}));
    EXPECT_TRUE(dialog->isVisible()); // left open for another try
    dialog->close();

    prompter.shown.clear();
    TimeOffsetDialog* offset = openOffset();
    ASSERT_NE(offset, nullptr);
    type(offset, "hoursBox", "-2");
    click(offset, "acceptButton");
    EXPECT_EQ(prompter.texts(),
              std::vector<QString>({"Добавьте таблицу Propeties в бд с полями ID=1 и еще 7 полями."}));
    EXPECT_FALSE(offset->isVisible());
    EXPECT_EQ(session.hourOffset, 0);
}

TEST_F(SettingsTest, OffsetMovesTheServerClockAndIsStored)
{
    startUp();
    TimeOffsetDialog* dialog = openOffset();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Настройка времени");
    EXPECT_EQ(in<QLineEdit>(dialog, "hoursBox")->text(), "0");
    EXPECT_EQ(in<QLabel>(dialog, "localClock")->text(), "08.10.2026 12:00:00");
    EXPECT_EQ(in<QLabel>(dialog, "serverClock")->text(), "08.10.2026 12:00:00");
    EXPECT_EQ(in<QLabel>(dialog, "instruction")->text(),
              "Методом подбора выберете часовой интервал, чтобы серверное время соответствовало вашему локальному "
              "времени.Например: для Украины и Прибалтики это -1, для Питера и Москвы -2...");

    type(dialog, "hoursBox", "-2");
    clock.current = clock.current.addSecs(1);
    dialog->tick();
    EXPECT_EQ(in<QLabel>(dialog, "localClock")->text(), "08.10.2026 12:00:01");
    EXPECT_EQ(in<QLabel>(dialog, "serverClock")->text(), "08.10.2026 10:00:01");

    // Not a number: the local clock goes on, the server clock stays.
    type(dialog, "hoursBox", "ab");
    clock.current = clock.current.addSecs(1);
    dialog->tick();
    EXPECT_EQ(in<QLabel>(dialog, "localClock")->text(), "08.10.2026 12:00:02");
    EXPECT_EQ(in<QLabel>(dialog, "serverClock")->text(), "08.10.2026 10:00:01");

    type(dialog, "hoursBox", "-2");
    click(dialog, "acceptButton");
    EXPECT_EQ(prompter.texts(), std::vector<QString>({"Настройки обновлены."}));
    EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(session.hourOffset, -2);
    EXPECT_EQ(stored().hourOffset, -2);
    EXPECT_EQ(stored().sortKey, 1); // the defaults are left alone

    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = openOffset();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(in<QLineEdit>(dialog, "hoursBox")->text(), "-2");
    EXPECT_EQ(in<QLabel>(dialog, "serverClock")->text(), "08.10.2026 10:00:02");
}

TEST_F(SettingsTest, OffsetThatIsNoNumberOrTooLargeIsNotStored)
{
    startUp();
    struct Case
    {
        const char* name;
        QString hours;
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {"letters close silently", "abc", {}},
        {"empty closes silently", "", {}},
        {"beyond 16 bits", "40000", {"Не удалось обновить настройки"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        TimeOffsetDialog* dialog = openOffset();
        ASSERT_NE(dialog, nullptr);
        type(dialog, "hoursBox", c.hours);
        click(dialog, "acceptButton");
        EXPECT_EQ(prompter.texts(), c.messages);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored().hourOffset, 0);
        EXPECT_EQ(session.hourOffset, 0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsTest, ClosingTheMainWindowClosesBothDialogs)
{
    startUp();
    ReportDefaultsDialog* defaults = openDefaults();
    TimeOffsetDialog* offset = openOffset();
    ASSERT_TRUE(defaults && offset);
    settings->closeDialogs();
    EXPECT_FALSE(defaults->isVisible());
    EXPECT_FALSE(offset->isVisible());
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace talvir::ui
