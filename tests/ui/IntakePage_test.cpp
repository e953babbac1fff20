// SPDX-License-Identifier: GPL-3.0-or-later
// The intake page driven as a user drives it: clipboard, the three buttons, the box, and what the
// archive holds afterwards.
#include "storage/Connection.h"
#include "support/RecordDump.h"
#include "ui/PageFixture.h"
#include "ui/pages/IntakePage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

// One classic report; the date 05-06 reads the same whichever number is taken for the month.
std::string classicReport(const std::string& planet, int system, const std::string& player, int metal)
{
    return "Сырьё на " + planet + " [1:" + std::to_string(system) + ":5] (Игрок '" + player +
           "') на 05-06 14:03:21\r\n"
           "металла: " +
           std::to_string(metal) +
           " кристалла: 200 дейтерия: 30 энергии: 4\r\n"
           "Флоты\r\nМалый транспорт 3\r\n"
           "Шанс на защиту от шпионажа: 0 %\r\n";
}

// A report with the redesigned resource line under a header both parsers can cut.
std::string redesignReport(const std::string& planet, const std::string& player, const std::string& metal)
{
    return "Сырьё на " + planet + " [2:40:6] (Игрок '" + player + "') на 05-06 14:03:21\r\n" + "Металл: " + metal +
           " Кристалл:  200 Дейтерий: 30 Энергия:  4 \r\n" + "Шанс на защиту от шпионажа: 0 %\r\n";
}

std::string threeReports()
{
    return "Сообщения\r\n" + classicReport("Альфа", 101, "Вася", 1000) + classicReport("Бета", 102, "Петя", 2000) +
           classicReport("Гамма", 103, "Коля Иванов", 3000) + "Конец страницы\r\n";
}

struct StoredRow
{
    std::string planet, player, uni, metal;
    bool operator==(const StoredRow&) const = default;
};

std::vector<StoredRow> storedRows(const std::filesystem::path& file)
{
    auto db = storage::Connection::openExisting(file, true);
    auto st = db.prepare("SELECT PlanetName, nic, Uni, Metal FROM planet ORDER BY ID");
    std::vector<StoredRow> rows;
    while (st.step())
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
    return rows;
}

class IntakePageTest : public testing::PageTest<>
{
  protected:
    IntakePageTest()
    {
        session.universeNumber = QStringLiteral("3");
        page.showReportFrame();
        page.show();
    }

    QPushButton* buttonWithCaption(const QString& caption)
    {
        for (auto* b : page.findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    void click(const QString& caption)
    {
        if (auto* b = buttonWithCaption(caption)) {
            EXPECT_TRUE(b->isVisible() && b->isEnabled()) << caption.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
    void paste(const std::string& page_)
    {
        clipboard.content = QString::fromStdString(page_);
        click(QStringLiteral("Добавить доклад из буфера обмена"));
    }
    void parse() { click(QStringLiteral("Обработать докдад ")); }
    void save() { click(QStringLiteral("Добавить все в базу данных")); }
    QPlainTextEdit* box() { return page.findChild<QPlainTextEdit*>("RichTextBox1"); }
    QString status()
    {
        auto* line = page.findChild<QLabel*>("IntakeStatus");
        return line ? line->text() : QStringLiteral("<no status line>");
    }

    IntakePage page{session, ports};
};

TEST_F(IntakePageTest, ReportFrameShowsItsThreeButtonsAndHidesTheStatisticsFrame)
{
    auto* reports = page.findChild<QGroupBox*>("Frame40");
    auto* statistics = page.findChild<QGroupBox*>("Frame23");
    ASSERT_NE(reports, nullptr);
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(reports->title(), QStringLiteral("Добавление докладов в базу данных"));
    EXPECT_EQ(statistics->title(), QStringLiteral("Добавление альянсовой статистики"));
    EXPECT_TRUE(reports->isVisibleTo(&page));
    EXPECT_FALSE(statistics->isVisibleTo(&page));
    for (const char* caption :
         {"Добавить доклад из буфера обмена", "Обработать докдад ", "Добавить все в базу данных"}) {
        auto* b = buttonWithCaption(QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), reports);
    }

    page.showStatisticsFrame();
    EXPECT_FALSE(reports->isVisibleTo(&page));
    EXPECT_TRUE(statistics->isVisibleTo(&page));
    EXPECT_NE(statistics->findChild<QLineEdit*>("Text21"), nullptr);
    for (const char* caption :
         {"Альянс", "Добавить статистику из буфера обмена", "Обработать статистику", "Добавить в базу данных"}) {
        bool found = false;
        for (auto* w : statistics->findChildren<QWidget*>())
            found = found || w->property("text").toString() == QString::fromUtf8(caption);
        EXPECT_TRUE(found) << caption;
    }
    // The statistics paste fills the same box.
    clipboard.content = QStringLiteral("Игрок  1 [ТАГ] 10 (1) 5 (2)");
    QTest::mouseClick(buttonWithCaption(QStringLiteral("Добавить статистику из буфера обмена")), Qt::LeftButton);
    EXPECT_EQ(box()->toPlainText(), clipboard.content);
}

TEST_F(IntakePageTest, SavingRightAfterStartWritesNothingAndClearsTheBox)
{
    QTest::keyClicks(box(), QStringLiteral("typed by hand"));
    save();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_TRUE(storedRows(db.path()).empty());
}

TEST_F(IntakePageTest, PasteReplacesTheBoxWithTheClipboard)
{
    QTest::keyClicks(box(), QStringLiteral("typed"));
    EXPECT_EQ(page.boxText(), QStringLiteral("typed"));
    paste("первая страница");
    paste("вторая страница");
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("вторая страница"));
    paste("");
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(IntakePageTest, ParseShowsTheLogAndSaveStoresTheBatchOnce)
{
    paste(threeReports());
    parse();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(session.batch.count, 3);
    // The log's lone CRs show as line breaks; the box keeps them for the next parse.
    const QString shown = box()->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("3 Вселенная\n\nАльфа 1 101 5 Вася --\nСырье 1000 200 30 4\nФлот 3")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nГамма 1 103 5 Коля Иванов --\n")));
    EXPECT_FALSE(shown.contains(u'\r'));
    EXPECT_TRUE(page.boxText().contains(QStringLiteral("\rСырье ")));
    EXPECT_TRUE(storedRows(db.path()).empty()); // nothing is stored before the save
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 3"));

    save();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Новые докдады добавлены [ 3 ]"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_EQ(session.batch.count, 0);
    const std::vector<StoredRow> expected{
        {"Альфа", "Вася", "3", "1000"}, {"Бета", "Петя", "3", "2000"}, {"Гамма", "Коля Иванов", "3", "3000"}};
    EXPECT_EQ(storedRows(db.path()), expected);
    EXPECT_EQ(status(), QStringLiteral("Сохранено докладов: 3"));

    save();
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(storedRows(db.path()).size(), 3u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(IntakePageTest, ParsingTwiceParsesTheLogIntoAnEmptyBatch)
{
    paste(threeReports());
    parse();
    ASSERT_EQ(session.batch.count, 3);
    parse();
    EXPECT_EQ(session.batch.count, 0);
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("3 Вселенная"));
    save();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(storedRows(db.path()).empty());
}

TEST_F(IntakePageTest, OnlyTheLastParsedPageIsStored)
{
    paste(threeReports());
    parse();
    paste(classicReport("Дельта", 200, "Маша", 7) + classicReport("Эпсилон", 201, "Даша", 8));
    parse();
    save();
    const std::vector<StoredRow> expected{{"Дельта", "Маша", "3", "7"}, {"Эпсилон", "Даша", "3", "8"}};
    EXPECT_EQ(storedRows(db.path()), expected);
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
}

TEST_F(IntakePageTest, TheRedesignCheckAtThePressDecidesTheParser)
{
    struct Case
    {
        const char* name;
        bool redesign;
        QString firstLine;
        std::string metal;
    };
    const Case cases[] = {
        {"classic", false, QStringLiteral("3 Вселенная"), "0"},
        {"redesign", true, QStringLiteral("3 Новая Вселенная"), "1500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.redesign = c.redesign;
        paste(redesignReport("Омега", "Вова", "1.500.000"));
        parse();
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(box()->toPlainText().section(u'\n', 0, 0), c.firstLine);
        ASSERT_EQ(session.batch.count, 1);
        EXPECT_EQ(session.batch.records[0][intake::Field::Metal], c.metal);
    }
}

TEST_F(IntakePageTest, ACutOffPageStoresItsWholeReportsOnRequest)
{
    // Three start markers, two end markers: the third report is cut off by the selection.
    const std::string whole = classicReport("Альфа", 101, "Вася", 1000) + classicReport("Бета", 102, "Петя", 2000);
    paste(whole + "Сырьё на Обрывок [1:");
    parse();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Не удалось обработать доклад."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(session.batch.count, 3);
    const QString log = box()->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("3 Вселенная\n\nАльфа"))) << log.toStdString();
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 3, из них полных: 2"));

    // Cancel stores nothing and leaves the log to look at.
    prompter.answers = {Answer::Cancel};
    save();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].kind, Shown::Kind::Ask);
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Сохранить 2 полных докладов?"));
    EXPECT_TRUE(storedRows(db.path()).empty());
    EXPECT_EQ(box()->toPlainText(), log);
    EXPECT_EQ(session.batch.count, 3);

    prompter.answers = {Answer::Ok};
    save();
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[2].text, QStringLiteral("Сохранить 2 полных докладов?"));
    EXPECT_EQ(prompter.shown[3].kind, Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[3].text, QStringLiteral("Новые докдады добавлены [ 2 ]"));
    const std::vector<StoredRow> expected{{"Альфа", "Вася", "3", "1000"}, {"Бета", "Петя", "3", "2000"}};
    EXPECT_EQ(storedRows(db.path()), expected);
    EXPECT_EQ(session.batch.count, 0);
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Сохранено докладов: 2"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The whole page pasted once more, now complete: only the third report is new.
    paste(whole + classicReport("Обрывок", 103, "Коля", 3000));
    EXPECT_EQ(status(), QString());
    parse();
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 3"));
    save();
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 1 ]\nУже были в базе: 2"));
    EXPECT_EQ(status(), QStringLiteral("Сохранено докладов: 1, уже были в базе: 2"));
    EXPECT_EQ(storedRows(db.path()).size(), 3u);
}

TEST_F(IntakePageTest, APageWhoseFirstReportFailsHasNothingToStore)
{
    paste("Сырьё на без координат\r\nШанс на защиту от шпионажа: 0 %\r\n" + classicReport("Бета", 102, "Петя", 2000));
    parse();
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 2, из них полных: 0"));
    save(); // no question: there is no whole report to offer
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].kind, Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Не удалось добавить доклад."));
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("Предупреждение"));
    EXPECT_TRUE(storedRows(db.path()).empty());
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_EQ(session.batch.count, 2); // kept as parsed
    EXPECT_EQ(status(), QStringLiteral("Доклады не сохранены"));
}

TEST_F(IntakePageTest, AReportGivenTwiceIsStoredOnce)
{
    // The same report on one page twice (the game lists it in two folders), and then on the next page again.
    paste(classicReport("Альфа", 101, "Вася", 1000) + "Входящие\r\n" + classicReport("Альфа", 101, "Вася", 1000));
    parse();
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 2"));
    save();
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 1 ]\nУже были в базе: 1"));
    EXPECT_EQ(storedRows(db.path()).size(), 1u);

    paste(classicReport("Альфа", 101, "Вася", 1000));
    parse();
    save();
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 0 ]\nУже были в базе: 1"));
    EXPECT_EQ(status(), QStringLiteral("Сохранено докладов: 0, уже были в базе: 1"));
    EXPECT_EQ(storedRows(db.path()).size(), 1u);
    EXPECT_EQ(session.batch.count, 0);
}

TEST_F(IntakePageTest, APageWithoutReportsSaysSo)
{
    auto* line = page.findChild<QLabel*>("IntakeStatus");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parentWidget(), page.findChild<QGroupBox*>("Frame40")); // under the three buttons
    EXPECT_TRUE(line->isVisible());
    paste("Сообщения\r\nВходящие\tКорзина\r\n");
    parse();
    EXPECT_EQ(status(), QStringLiteral("Докладов не найдено"));
    EXPECT_TRUE(prompter.shown.empty());
    save();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(status(), QStringLiteral("Докладов не найдено"));
}

TEST_F(IntakePageTest, AFailedSaveKeepsTheBatchForARetry)
{
    paste(threeReports());
    parse();
    const auto away = db.directory() / "elsewhere.mdb";
    std::filesystem::rename(db.path(), away);

    save();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Не удалось добавить доклад."));
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    EXPECT_EQ(session.batch.count, 3);

    std::filesystem::rename(away, db.path());
    save();
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 3 ]"));
    EXPECT_EQ(storedRows(db.path()).size(), 3u);
    EXPECT_EQ(session.batch.count, 0);
}

TEST_F(IntakePageTest, TooManyReportsLeaveTheBoxAndTheBatchAsTheyWere)
{
    paste(threeReports());
    parse();
    std::string huge;
    for (int i = 0; i < 32768; ++i)
        huge += "Сырьё на ";
    paste(huge);
    parse();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(
        prompter.shown[0].text,
        QStringLiteral("Не удалось обработать доклад.\nНа странице больше 32767 докладов; разделите её на части."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(page.boxText(), QString::fromStdString(huge));
    EXPECT_EQ(session.batch.count, 3);
    save();
    EXPECT_EQ(storedRows(db.path()).size(), 3u);
}

TEST_F(IntakePageTest, PlanetNamesHoldingTheMarkerWordsAreReadAndStored)
{
    paste("01-02 09:31:07\tКомандование флотом\tРазведданные с Сырьё на складе [1:101:5]\r\n" +
          classicReport("Сырьё на складе", 101, "Вася", 1000) +
          "01-02 09:30:07\tКомандование флотом\tРазведданные с [1:2:3] [1:102:5]\r\n" +
          classicReport("[1:2:3]", 102, "Петя", 2000));
    parse();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 2"));
    EXPECT_TRUE(box()->toPlainText().startsWith(QStringLiteral("3 Вселенная\n\nСырьё на складе 1 101 5 Вася --")))
        << box()->toPlainText().toStdString();
    save();
    const std::vector<StoredRow> expected{{"Сырьё на складе", "Вася", "3", "1000"}, {"[1:2:3]", "Петя", "3", "2000"}};
    EXPECT_EQ(storedRows(db.path()), expected);
}

TEST_F(IntakePageTest, ANumberBeyondSixtyFourBitsFailsItsReportInTheLog)
{
    std::string broken = classicReport("Бета", 102, "Петя", 2000);
    const std::string metal = "металла: 2000";
    broken.replace(broken.find(metal), metal.size(), "металла: 9.999.999.999.999.999.999");
    paste(classicReport("Альфа", 101, "Вася", 1000) + broken + classicReport("Гамма", 103, "Коля", 3000));
    parse();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Не удалось обработать доклад."));
    EXPECT_TRUE(box()->toPlainText().endsWith(
        QStringLiteral("\nСырье 9999999999999999999\nДоклад 2: число вне допустимого диапазона в поле «Металл».")))
        << box()->toPlainText().toStdString();
    EXPECT_EQ(status(), QStringLiteral("Найдено докладов: 3, из них полных: 1"));
    prompter.answers = {Answer::Ok};
    save();
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Новые докдады добавлены [ 1 ]"));
    const std::vector<StoredRow> expected{{"Альфа", "Вася", "3", "1000"}};
    EXPECT_EQ(storedRows(db.path()), expected);
}

// The statistics frame as a user drives it: paste a statistics page, type the alliance tag, process.
class StatisticsFrameTest : public IntakePageTest
{
  protected:
    StatisticsFrameTest() { page.showStatisticsFrame(); }

    // QTest::keyClicks knows Latin-1 only; Cyrillic is typed as key events that carry their text.
    static void type(QWidget* widget, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    void pasteStatistics(const std::string& text)
    {
        clipboard.content = QString::fromStdString(text);
        click(QStringLiteral("Добавить статистику из буфера обмена"));
    }
    void process(const QString& tag)
    {
        auto* alliance = page.findChild<QLineEdit*>("Text21");
        ASSERT_NE(alliance, nullptr);
        alliance->selectAll();
        QTest::keyClick(alliance, Qt::Key_Delete);
        type(alliance, tag);
        click(QStringLiteral("Обработать статистику"));
    }

    const QString header = QStringLiteral("Имя игрока\tОчков\tОчков(поз)\tФлот\tФлот(поз)");
};

TEST_F(StatisticsFrameTest, ProcessingPutsTheMemberTableIntoTheBox)
{
    const std::string lf = test::readTestData("alliance-page.txt");
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const QString table = header + QStringLiteral("\r\nВася (I)(B)\t150000\t1\t90000\t2\r\n"
                                                  "Коля (РО)\t90000\t3\t120000\t1\r\n"
                                                  "Даша (iI)(РО)(B)\t70000\t5\t500\t10\r\n");
    for (const std::string& statistics : {lf, crlf}) {
        SCOPED_TRACE(statistics == lf ? "LF" : "CR LF");
        pasteStatistics(statistics);
        process(QStringLiteral("  тег "));
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(page.boxText(), table);
        QString shown = table;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(box()->toPlainText().toStdString(), shown.toStdString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(StatisticsFrameTest, TheReportBatchIsNeitherUsedNorChanged)
{
    page.showReportFrame();
    paste(threeReports());
    parse();
    ASSERT_EQ(session.batch.count, 3);
    page.showStatisticsFrame();
    pasteStatistics(test::readTestData("alliance-page.txt"));
    process(QStringLiteral("ДРУГ"));
    EXPECT_EQ(page.boxText(), header + QStringLiteral("\r\nПетя\t120000\t2\t80000\t3\r\n"));
    // "Добавить в базу данных" does nothing: no message, the box and the batch as they were, nothing stored.
    click(QStringLiteral("Добавить в базу данных"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(page.boxText(), header + QStringLiteral("\r\nПетя\t120000\t2\t80000\t3\r\n"));
    EXPECT_EQ(session.batch.count, 3);
    EXPECT_TRUE(storedRows(db.path()).empty());
}

TEST_F(StatisticsFrameTest, NoMemberLeavesTheBoxAsItWas)
{
    pasteStatistics(test::readTestData("alliance-page.txt"));
    // A line typed by hand counts as well; the box keeps the text as it stands.
    box()->moveCursor(QTextCursor::End);
    type(box(), QStringLiteral("\nЕщё строка"));
    const QString before = page.boxText();
    ASSERT_TRUE(before.endsWith(QStringLiteral("Ещё строка")));
    process(QStringLiteral("НИКТО"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(page.boxText(), before);
}

TEST_F(StatisticsFrameTest, AnInvalidOrRunawayTagWarnsAndKeepsWhatWasWritten)
{
    struct Case
    {
        const char* name;
        QString tag;
        std::string statistics;
        QString box; // the box text afterwards; empty: the pasted page
    };
    const std::string runaway = "Петя  2 " + std::string(40, 'a') + "b 11 (3) 31 (5)\n";
    const Case cases[] = {
        {"unbalanced group", QStringLiteral("(ТЕГ"), test::readTestData("alliance-page.txt"), QString()},
        {"runaway on the first line", QStringLiteral("(a+)+$"), runaway, QString()},
        {"runaway after a member", QStringLiteral("(?:ТЕГ|(a+)+$)"), "Вася  1 ТЕГ 10 (2) 30 (4)\n" + runaway,
         header + QStringLiteral("\r\nВася\t10\t2\t30\t4\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        pasteStatistics(c.statistics);
        process(c.tag);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Inform);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Не удалось обработать доклад."));
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
        EXPECT_EQ(page.boxText(), c.box.isEmpty() ? QString::fromStdString(c.statistics) : c.box);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(IntakePageTest, AClipboardTextBeyond256MegabytesIsRefused)
{
    paste(threeReports());
    parse();
    const QString log = page.boxText();
    // 134217729 letters "ж" are 268435458 bytes of UTF-8: two bytes beyond 256 MB, though fewer characters.
    clipboard.content = QString(256 * 1024 * 1024 / 2 + 1, QChar(0x0436));
    click(QStringLiteral("Добавить доклад из буфера обмена"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Текст в буфере обмена больше 256 МБ; страницы больше 256 МБ программа не читает."));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
    clipboard.content.clear();
    // The box and the parsed batch stay as they were, and the batch can still be stored.
    EXPECT_EQ(page.boxText(), log);
    EXPECT_EQ(session.batch.count, 3);
    save();
    EXPECT_EQ(storedRows(db.path()).size(), 3u);
}

} // namespace
} // namespace talvir::ui
