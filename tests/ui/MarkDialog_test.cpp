// SPDX-License-Identifier: GPL-3.0-or-later
// The mark dialog driven as a user drives it: opened for a player, the menu "Метка", choosing, typing and
// deleting marks, checked by what the dialog shows, what it says and what the archive then holds; and the
// main window's way to it, the mark button of a report-list row.
#include "intake/ReportParser.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/PageFixture.h"
#include "ui/dialogs/MarkDialog.h"
#include "ui/pages/ReportTableModel.h"
#include "ui/pages/ReportsPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;

const QString kWarning = QStringLiteral("Предупреждение");

// Rows of the archive as "nickname=mark@universe", in the order they were written.
std::string tableRows(const std::filesystem::path& db, const std::string& table, const std::string& nick,
                      const std::string& mark)
{
    auto c = storage::Connection::openExisting(db);
    auto st = c.prepare("SELECT coalesce(group_concat(" + nick + " || '=' || " + mark + " || '@' || Uni, ','), '')" +
                        " FROM (SELECT * FROM " + table + " ORDER BY rowid)");
    st.step();
    return st.text(0);
}

// QTest::keyClicks knows Latin-1 only; Cyrillic is typed as key events that carry their text.
void typeInto(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void exec(const std::filesystem::path& db, const std::string& sql)
{
    storage::Connection::openExisting(db).exec(sql);
}

class MarkDialogTest : public testing::PageTest<>
{
  protected:
    MarkDialogTest() { session.universeNumber = QStringLiteral("3"); }

    MarkDialog& open(const QString& nickname)
    {
        if (!dialog)
            dialog = std::make_unique<MarkDialog>(session, prompter);
        dialog->openFor(nickname);
        QApplication::processEvents();
        return *dialog;
    }
    template <class T = QWidget> T* find(const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void trigger(const char* name)
    {
        auto* action = dialog->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    void press(const char* button)
    {
        auto* b = find<QPushButton>(button);
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void choose(const QString& mark)
    {
        QComboBox* list = find<QComboBox>("markList");
        const int index = list->findText(mark);
        ASSERT_GE(index, 0) << mark.toStdString();
        list->setCurrentIndex(index);
    }
    void type(const QString& text) { typeInto(find<QLineEdit>("newMarkBox"), text); }
    QStringList listed()
    {
        QStringList items;
        QComboBox* list = find<QComboBox>("markList");
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    std::string marks() { return tableRows(db.path(), "metka", "Nic", "Metka"); }
    std::string reports() { return tableRows(db.path(), "planet", "nic", "metka"); }
    void storeReport(int uni, const char* nickname, const char* mark = "--")
    {
        storage::Connection c = storage::Connection::openExisting(db.path());
        auto st = c.prepare("INSERT INTO planet (Uni, nic, metka) VALUES (?1, ?2, ?3)");
        st.bindAll({std::int64_t{uni}, std::string(nickname), std::string(mark)});
        st.step();
    }
    void storeMark(int uni, const char* nickname, const char* mark)
    {
        storage::Connection c = storage::Connection::openExisting(db.path());
        auto st = c.prepare("INSERT INTO metka (Metka, Nic, Uni) VALUES (?1, ?2, ?3)");
        st.bindAll({std::string(mark), std::string(nickname), std::int64_t{uni}});
        st.step();
    }
    // The question before a delete, answered from the script; it is taken off what was shown.
    void expectDeleteQuestion(const QString& mark)
    {
        ASSERT_GE(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Ask);
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Управление метками"));
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Удалить метку «") + mark +
                                              QStringLiteral("»? Она снимется со всех докладов с этой меткой."));
        prompter.shown.erase(prompter.shown.begin());
    }
    void expectMessage(const QString& text)
    {
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Inform);
        EXPECT_EQ(prompter.shown[0].title, kWarning);
        EXPECT_EQ(prompter.shown[0].text, text);
        prompter.shown.clear();
    }

    std::unique_ptr<MarkDialog> dialog;
};

TEST_F(MarkDialogTest, OpensInAUniverseWithoutMarksEmptyAndListsTheDefaultMarkNextTime)
{
    MarkDialog& d = open(QStringLiteral("Аня"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isWindow());
    EXPECT_EQ(d.windowModality(), Qt::NonModal);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Управление метками"));
    EXPECT_EQ(label("markCaption"), QStringLiteral("Метка:"));
    EXPECT_EQ(label("promptLabel"), QStringLiteral("Добавить метку ко всем планетам игрока:"));
    EXPECT_EQ(label("playerLabel"), QStringLiteral("Аня"));
    EXPECT_EQ(find<QPushButton>("cancelButton")->text(), QStringLiteral("Отмена"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3");
    EXPECT_TRUE(prompter.shown.empty());

    // Closing forgets the list; opening again loads it, now with the default mark.
    press("cancelButton");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(listed().isEmpty());
    open(QStringLiteral("Боря"));
    EXPECT_EQ(listed(), QStringList{"--"});
    EXPECT_EQ(find<QComboBox>("markList")->currentText(), QStringLiteral("--"));
    EXPECT_EQ(label("playerLabel"), QStringLiteral("Боря"));
    EXPECT_EQ(marks(), "Метка по умолчанию=--@3");
    EXPECT_EQ(session.marks, (intake::MarkList{{"--", "Метка по умолчанию"}}));
}

TEST_F(MarkDialogTest, AnEmptyUniverseReachedWithThePlayerKnownListsTheDefaultMarkNextTime)
{
    storeMark(3, "Аня", "фарм");
    open(QStringLiteral("Аня"));
    EXPECT_EQ(listed(), QStringList{"фарм"});
    press("cancelButton");

    // Another universe, without any mark row, while the pairs of universe 3 (Аня among them) are loaded.
    session.universeNumber = QStringLiteral("4");
    open(QStringLiteral("Аня"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(marks(), "Аня=фарм@3,Метка по умолчанию=--@4");
    press("cancelButton");
    open(QStringLiteral("Аня"));
    EXPECT_EQ(listed(), QStringList{"--"});
    EXPECT_EQ(session.marks, (intake::MarkList{{"--", "Метка по умолчанию"}}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkDialogTest, TheMenuSwitchesBetweenTheThreeModes)
{
    storeMark(3, "Аня", "фарм");
    storeMark(3, "Боря", "цель");
    storeMark(4, "Чужой", "яд");
    open(QStringLiteral("Вова"));
    auto* menu = dialog->findChild<QMenu*>("metkamenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Метка"));
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->objectName() + "=" + a->text();
    EXPECT_EQ(items,
              (QStringList{"selectmetka=Выбрать метку", "InsertMetka=Добавить метку", "DeleteMetka=Удалить метку"}));
    EXPECT_EQ(listed(), (QStringList{"цель", "фарм"}));

    struct Step
    {
        const char* item;
        const char* prompt;
        bool list, box;
        const char* button;
        const char* label;
    };
    const Step steps[] = {
        {"InsertMetka", "Добавить новую метку всем планетам игрока :", false, true, "addButton", "Вова"},
        // The label names the mark that would be deleted: the list's first after the load.
        {"DeleteMetka", "Удалить выбранную метку:", true, false, "deleteButton", "цель"},
        {"selectmetka", "Добавить метку ко всем планетам игрока:", true, false, "chooseButton", "Вова"},
    };
    const QRect listSpot = find("markList")->geometry();
    const QRect buttonSpot = find("chooseButton")->geometry();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        trigger(s.item);
        EXPECT_EQ(label("promptLabel"), QString::fromUtf8(s.prompt));
        EXPECT_EQ(shown("markList"), s.list);
        EXPECT_EQ(shown("newMarkBox"), s.box);
        for (const char* b : {"chooseButton", "addButton", "deleteButton"}) {
            EXPECT_EQ(shown(b), std::string(b) == s.button) << b;
            if (shown(b)) {
                EXPECT_EQ(find(b)->pos(), buttonSpot.topLeft()) << b; // one spot for all three
            }
        }
        EXPECT_TRUE(shown("cancelButton"));
        if (s.box) {
            EXPECT_EQ(find("newMarkBox")->geometry(), listSpot); // the box lies exactly over the list
        }
        EXPECT_EQ(label("playerLabel"), QString::fromUtf8(s.label));
    }

    // In delete mode the label follows the list; a mark button while open names the new player.
    trigger("DeleteMetka");
    choose(QStringLiteral("фарм"));
    EXPECT_EQ(label("playerLabel"), QStringLiteral("фарм"));
    trigger("InsertMetka");
    open(QStringLiteral("Гена"));
    EXPECT_EQ(dialog->mode(), MarkDialog::Mode::NewMark); // an open dialog keeps its mode
    EXPECT_EQ(label("playerLabel"), QStringLiteral("Гена"));
    EXPECT_EQ(dialog->currentPlayer(), QStringLiteral("Гена"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkDialogTest, GivingAChosenThenATypedMarkRewritesThePlayersRowAndReports)
{
    storeReport(3, "О'Нил");
    storeReport(3, "Вася", "д'Арк");
    storeReport(5, "О'Нил");
    storeReport(3, "О'Нил");
    storeMark(3, "Вася", "д'Арк");
    MarkDialog& d = open(QStringLiteral("О'Нил"));
    QSignalSpy changed(&d, &MarkDialog::marksChanged);
    EXPECT_EQ(label("playerLabel"), QStringLiteral("О'Нил"));

    choose(QStringLiteral("д'Арк"));
    press("chooseButton");
    expectMessage(QStringLiteral("Новая метка добавлена."));
    EXPECT_FALSE(d.isVisible()); // giving a mark closes the dialog
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(marks(), "Вася=д'Арк@3,О'Нил=д'Арк@3");
    EXPECT_EQ(reports(), "О'Нил=д'Арк@3,Вася=д'Арк@3,О'Нил=--@5,О'Нил=д'Арк@3");
    EXPECT_EQ(session.marks, (intake::MarkList{{"д'Арк", "Вася"}, {"д'Арк", "О'Нил"}}));

    // A second mark for the same player rewrites that row; the list shows each mark once.
    open(QStringLiteral("О'Нил"));
    EXPECT_EQ(listed(), QStringList{"д'Арк"});
    trigger("InsertMetka");
    type(QStringLiteral("не 'трогать'"));
    press("addButton");
    expectMessage(QStringLiteral("Новая метка добавлена."));
    EXPECT_EQ(marks(), "Вася=д'Арк@3,О'Нил=не 'трогать'@3");
    EXPECT_EQ(reports(), "О'Нил=не 'трогать'@3,Вася=д'Арк@3,О'Нил=--@5,О'Нил=не 'трогать'@3");
    open(QStringLiteral("О'Нил"));
    EXPECT_EQ(listed(), (QStringList{"не 'трогать'", "д'Арк"}));

    // The box is stored as typed, also empty.
    trigger("InsertMetka");
    type(QString());
    press("addButton");
    expectMessage(QStringLiteral("Новая метка добавлена."));
    EXPECT_EQ(marks(), "Вася=д'Арк@3,О'Нил=@3");
    EXPECT_EQ(reports(), "О'Нил=@3,Вася=д'Арк@3,О'Нил=--@5,О'Нил=@3");
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(MarkDialogTest, GivingTheDefaultMarkSetsThePlayersReportsBack)
{
    storeReport(3, "Аня", "фарм");
    storeMark(3, "Аня", "фарм");
    storeMark(3, "Метка по умолчанию", "--");
    open(QStringLiteral("Аня"));
    EXPECT_EQ(listed(), (QStringList{"фарм", "--"}));
    choose(QStringLiteral("--"));
    press("chooseButton");
    expectMessage(QStringLiteral("Новая метка добавлена."));
    EXPECT_EQ(reports(), "Аня=--@3");
    EXPECT_EQ(marks(), "Аня=--@3,Метка по умолчанию=--@3");
}

TEST_F(MarkDialogTest, TwoPlayersWithOneMarkAreListedOnceAndDeletingItClearsBoth)
{
    storeReport(3, "Аня", "фарм");
    storeReport(3, "Боря", "фарм");
    storeReport(3, "Вова", "цель");
    storeReport(5, "Аня", "фарм");
    storeMark(3, "Аня", "фарм");
    storeMark(3, "Вова", "цель");
    storeMark(3, "Боря", "фарм");
    storeMark(5, "Аня", "фарм");
    MarkDialog& d = open(QStringLiteral("Вова"));
    QSignalSpy changed(&d, &MarkDialog::marksChanged);
    EXPECT_EQ(listed(), (QStringList{"цель", "фарм"}));

    trigger("DeleteMetka");
    choose(QStringLiteral("фарм"));
    prompter.answers = {Answer::Ok};
    press("deleteButton");
    expectDeleteQuestion(QStringLiteral("фарм"));
    expectMessage(QStringLiteral("Метка удалена."));
    EXPECT_TRUE(d.isVisible()); // deleting keeps the dialog open, reloaded
    EXPECT_EQ(listed(), QStringList{"цель"});
    EXPECT_EQ(label("playerLabel"), QStringLiteral("цель"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(marks(), "Вова=цель@3,Аня=фарм@5");
    EXPECT_EQ(reports(), "Аня=--@3,Боря=--@3,Вова=цель@3,Аня=фарм@5");
    EXPECT_EQ(session.marks, (intake::MarkList{{"цель", "Вова"}}));
}

TEST_F(MarkDialogTest, CancellingTheDeleteQuestionChangesNothing)
{
    storeReport(3, "Аня", "фарм");
    storeReport(3, "Вова", "цель");
    storeMark(3, "Аня", "фарм");
    storeMark(3, "Вова", "цель");
    MarkDialog& d = open(QStringLiteral("Аня"));
    QSignalSpy changed(&d, &MarkDialog::marksChanged);
    trigger("DeleteMetka");
    choose(QStringLiteral("цель"));
    prompter.answers = {Answer::Cancel};
    press("deleteButton");
    expectDeleteQuestion(QStringLiteral("цель"));
    EXPECT_TRUE(prompter.shown.empty()); // no message after "Отмена"
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.mode(), MarkDialog::Mode::Delete);
    EXPECT_EQ(listed(), (QStringList{"цель", "фарм"}));
    EXPECT_EQ(label("playerLabel"), QStringLiteral("цель"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(marks(), "Аня=фарм@3,Вова=цель@3");
    EXPECT_EQ(reports(), "Аня=фарм@3,Вова=цель@3");

    // OK on the next press deletes the mark the list shows.
    prompter.answers = {Answer::Ok};
    press("deleteButton");
    expectDeleteQuestion(QStringLiteral("цель"));
    expectMessage(QStringLiteral("Метка удалена."));
    EXPECT_EQ(reports(), "Аня=фарм@3,Вова=--@3");
}

TEST_F(MarkDialogTest, DeletingAMarkTheUniverseNoLongerHoldsSaysItIsNotFound)
{
    storeReport(3, "Аня", "фарм");
    storeMark(3, "Аня", "фарм");
    storeMark(5, "Вова", "цель");
    MarkDialog& d = open(QStringLiteral("Аня"));
    QSignalSpy changed(&d, &MarkDialog::marksChanged);
    trigger("DeleteMetka");
    ASSERT_EQ(listed(), QStringList{"фарм"});

    // The universe selector moves on while the dialog still lists universe 3's marks.
    session.universeNumber = QStringLiteral("5");
    prompter.answers = {Answer::Ok};
    press("deleteButton");
    expectDeleteQuestion(QStringLiteral("фарм"));
    expectMessage(QStringLiteral("Метка не найдена."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(changed.count(), 0);
    // The list is loaded again: the marks of the universe now selected.
    EXPECT_EQ(listed(), QStringList{"цель"});
    EXPECT_EQ(label("playerLabel"), QStringLiteral("цель"));
    EXPECT_EQ(marks(), "Аня=фарм@3,Вова=цель@5");
    EXPECT_EQ(reports(), "Аня=фарм@3");
}

TEST_F(MarkDialogTest, AReportParsedAfterAMarkWasGivenCarriesIt)
{
    std::ifstream in(std::string(TALVIR_TEST_DATA) + "/sample-page.txt", std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    ASSERT_FALSE(page.str().empty());

    open(QStringLiteral("Лена на Луне"));
    trigger("InsertMetka");
    type(QStringLiteral("фарм 'A'"));
    press("addButton");
    expectMessage(QStringLiteral("Новая метка добавлена."));

    const auto result = intake::parseReports(intake::Layout::Classic, page.str(), "3", session.marks,
                                             DateTime::make(2026, 10, 30, 12, 0, 0).value());
    ASSERT_TRUE(result.ok);
    int marked = 0;
    for (const auto& r : result.batch.records) {
        SCOPED_TRACE(r[intake::Field::nic]);
        const bool lena = r[intake::Field::nic] == "Лена на Луне";
        EXPECT_EQ(r[intake::Field::metka], lena ? "фарм 'A'" : "--");
        marked += lena;
    }
    EXPECT_GE(marked, 1);
}

TEST_F(MarkDialogTest, AnArchiveThatRefusesTheWriteSaysSoAndChangesNothing)
{
    storeReport(3, "Вася", "старая");
    storeMark(3, "Вася", "старая");
    // The mark row would be written first; refusing the reports shows the whole give is undone.
    exec(db.path(), "CREATE TRIGGER refuse BEFORE UPDATE ON planet BEGIN SELECT RAISE(ABORT, 'read-only'); END;");
    MarkDialog& d = open(QStringLiteral("Вася"));
    QSignalSpy changed(&d, &MarkDialog::marksChanged);

    trigger("InsertMetka");
    type(QStringLiteral("новая"));
    press("addButton");
    expectMessage(QStringLiteral("Не удалось добавить метку."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(find<QLineEdit>("newMarkBox")->text(), QStringLiteral("новая")); // ready to try again

    trigger("DeleteMetka");
    prompter.answers = {Answer::Ok};
    press("deleteButton");
    expectDeleteQuestion(QStringLiteral("старая"));
    expectMessage(QStringLiteral("Не удалось удалить метку."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(listed(), QStringList{"старая"});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(marks(), "Вася=старая@3");
    EXPECT_EQ(reports(), "Вася=старая@3");
}

// The main window: the mark button of a report-list row opens the one dialog for that row's player, a given
// mark turns "Выполнить" green, the next run shows it, and closing the window closes the dialog.
class MainWindowMarkTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        intake::ReportRecord r;
        for (auto& f : r.fields)
            f = "0";
        using F = intake::Field;
        r[F::GalaxyID] = "1";
        r[F::SolarsystemID] = "150";
        r[F::date] = "10.08.2026 11:00:00";
        r[F::metka] = "--";
        r[F::Uni] = "3";
        std::vector<intake::ReportRecord> records;
        for (const char* nickname : {"Аня", "О'Нил"}) {
            r[F::nic] = nickname;
            r[F::PlanetID] = nickname == std::string("Аня") ? "1" : "2";
            records.push_back(r);
        }
        storage::ReportStore(db.path()).saveBatch(records);
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->resize(1400, 1000);
        window->show();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        choose("Combo2", QStringLiteral("Все"));
        choose("Combo3", QStringLiteral("Все"));
        choose("Combo5", QStringLiteral("По координатам"));
        choose("Combo6", QStringLiteral("По возрастанию"));
        run();
    }
    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void choose(const char* combo, const QString& item)
    {
        auto* c = find<QComboBox>(combo);
        c->setCurrentIndex(c->findText(item));
    }
    void run() { QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton); }
    QColor runColour() { return find<QPushButton>("cmd")->palette().color(QPalette::Button); }
    QTableView* table() { return find<QTableView>("poletablizi"); }
    QString cell(int slot, int column) { return table()->model()->index(slot, column).data().toString(); }
    void pressMark(int slot)
    {
        QWidget* bar = table()->indexWidget(table()->model()->index(slot, ReportTableModel::kButtons));
        ASSERT_NE(bar, nullptr);
        auto* b = bar->findChild<QToolButton*>(QStringLiteral("CmdMetka"));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowMarkTest, TheRowsMarkButtonOpensTheDialogForItsPlayer)
{
    ASSERT_EQ(cell(1, ReportTableModel::kNickname), QStringLiteral("О'Нил"));
    EXPECT_EQ(runColour(), QColor(255, 0, 0));
    EXPECT_EQ(window->markDialog(), nullptr);

    pressMark(1);
    MarkDialog* d = window->markDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(window->isEnabled()); // the dialog does not block the main window
    EXPECT_EQ(d->findChild<QLabel*>("playerLabel")->text(), QStringLiteral("О'Нил"));
    // Another row's button while it is open: the same dialog, now for that row's player.
    pressMark(0);
    EXPECT_EQ(window->markDialog(), d);
    EXPECT_EQ(d->findChild<QLabel*>("playerLabel")->text(), QStringLiteral("Аня"));
    // A slot that shows no row is left alone.
    emit find<ReportsPage>("ReportsPage")->rowButtonPressed(RowButton::PlayerMark, 40);
    EXPECT_EQ(d->currentPlayer(), QStringLiteral("Аня"));

    d->findChild<QAction*>("InsertMetka")->trigger();
    typeInto(d->findChild<QLineEdit*>("newMarkBox"), QStringLiteral("фарм"));
    QTest::mouseClick(d->findChild<QPushButton*>("addButton"), Qt::LeftButton);
    ASSERT_EQ(prompter.texts(), std::vector<QString>{QStringLiteral("Новая метка добавлена.")});
    EXPECT_FALSE(d->isVisible());
    // Selecting the universe gave it the default row already.
    EXPECT_EQ(window->session().marks, (intake::MarkList{{"фарм", "Аня"}, {"--", "Метка по умолчанию"}}));
    // The shown list is out of date: "Выполнить" is green, and the next run shows the mark.
    EXPECT_EQ(runColour(), QColor(0, 255, 0));
    EXPECT_EQ(cell(0, ReportTableModel::kMark), QStringLiteral("--"));
    run();
    EXPECT_EQ(cell(0, ReportTableModel::kMark), QStringLiteral("фарм"));
    EXPECT_EQ(cell(1, ReportTableModel::kMark), QStringLiteral("--"));

    // Closing the main window closes the dialog with it.
    window->openMarkDialog(QStringLiteral("О'Нил"));
    ASSERT_TRUE(d->isVisible());
    window->close();
    EXPECT_FALSE(d->isVisible());
}

} // namespace
} // namespace talvir::ui
