// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Транспорт" as the user meets it: typing into the fields, pressing "Расчитать", "Очистить" and
// "Очистить все", a report handed over from a detail view, and what the cells show in text and colour.
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/TransportPage.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kYellow(255, 255, 0);
const char* const kColumns[] = {"thereCell", "backCell", "fuelCell", "capacityCell", "leftCell"};
const char* const kInputs[] = {"Text2",  "Text6",  "Text8",  "Text3",  "Text7",  "Text9",
                               "Text10", "Text11", "Text12", "Text13", "Text14", "Text15"};

class TransportPageTest : public ::testing::Test
{
  protected:
    TransportPageTest()
    {
        session.universe.speed = "1";
        page.resize(1024, 600);
        page.show();
    }

    template <class T = QLineEdit> T* find(const QString& name)
    {
        auto* w = page.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* ship(int index) { return find(QStringLiteral("Text16_%1").arg(index)); }
    QLabel* cell(int column, int row) { return find<QLabel>(kColumns[column] + QString::number(row)); }
    QLabel* display(const char* name) { return find<QLabel>(QString::fromLatin1(name)); }
    QStringList rowTexts(int row)
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << cell(c, row)->text();
        return out;
    }
    void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // QTest::keyClicks knows Latin-1 only; Cyrillic is typed as key events that carry their text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void type(const char* name, const QString& text) { type(find(QString::fromLatin1(name)), text); }
    void press(const char* name)
    {
        auto* button = find<QPushButton>(QString::fromLatin1(name));
        ASSERT_TRUE(button->isVisibleTo(&page)) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The colour the user sees in the cell's corner, away from its text.
    static QColor shown(QLabel* label) { return label->grab().toImage().pixelColor(3, 3); }
    QList<QColor> rowColours(int row)
    {
        QList<QColor> out;
        for (int c = 0; c < 5; ++c)
            out << shown(cell(c, row));
        return out;
    }

    Session session;
    TransportPage page{session};
};

TEST_F(TransportPageTest, StartsWithZeroFieldsAndDashes)
{
    EXPECT_EQ(page.objectName(), QStringLiteral("TransportTab"));
    for (const char* name : kInputs)
        EXPECT_EQ(find(QString::fromLatin1(name))->text(), QStringLiteral("0")) << name;
    for (int m = 0; m < 13; ++m)
        EXPECT_EQ(ship(m)->text(), QString()) << m;
    EXPECT_EQ(display("distanceText")->text(), QString());
    EXPECT_EQ(display("totalText")->text(), QStringLiteral("0"));
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(rowTexts(row), (QStringList{"--:--:--:--", "--:--:--:--", "--", "--", "--"})) << row;
    const QColor plain = shown(cell(0, 0));
    EXPECT_NE(plain, kRed);
    EXPECT_NE(plain, kGreen);
    EXPECT_NE(plain, kYellow);

    QStringList frames;
    for (auto* box : page.findChildren<QGroupBox*>())
        frames << box->title();
    for (const char* title :
         {"Свои параметры", "Технологии двигателей", "Ресурсы на планете цели", "Флот", "Управление",
          "Переданные данные", "Расчеты", "Время полета", "Потребление дейтерия", "Грузоподьемность", "Вывоз ресов"})
        EXPECT_TRUE(frames.contains(QString::fromUtf8(title))) << title;
    QStringList captions;
    for (auto* label : page.findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Координаты",
                                "Галактика",
                                "Система",
                                "Планета",
                                "От",
                                "До",
                                "Реактивный",
                                "Импульсный",
                                "Гиперпространственный",
                                "Металл",
                                "Кристалл",
                                "Дейтерий",
                                "Расстояние",
                                "Всего",
                                "Малый транспорт",
                                "Бомбандировщик",
                                "Звезда смерти",
                                "От своей планеты:",
                                "До планеты:",
                                "Игрока:",
                                "Скорость",
                                "Туда",
                                "Обратно",
                                "Необходимо",
                                "Максимальная",
                                "Не вывезено",
                                "100%",
                                "10%"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(find<QPushButton>(QStringLiteral("calculateButton"))->text(), QStringLiteral("Расчитать"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("clearFleetButton"))->text(), QStringLiteral("Очистить"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("clearAllButton"))->text(), QStringLiteral("Очистить все"));
}

TEST_F(TransportPageTest, OneSmallTransportNextDoor)
{
    type(ship(0), QStringLiteral("1"));
    type(ship(6), QStringLiteral("0"));
    press("calculateButton");
    EXPECT_EQ(display("distanceText")->text(), QStringLiteral("5"));
    EXPECT_EQ(display("totalText")->text(), QStringLiteral("0"));
    EXPECT_EQ(rowTexts(0), (QStringList{"0:06:00", "0:12:00", "1", "4999", "-4999"}));
    EXPECT_EQ(rowTexts(9), (QStringList{"0:58:30", "1:57:00", "1", "4999", "-4999"}));
    EXPECT_EQ(rowColours(0), (QList<QColor>{kGreen, kGreen, kGreen, kGreen, kYellow}));
    EXPECT_EQ(ship(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(ship(6)->text(), QString());
    EXPECT_EQ(cell(0, 0)->toolTip(), QString());
}

TEST_F(TransportPageTest, RepairsTheFieldsAndEmptiesZeroCounts)
{
    type("Text2", QString());
    type("Text13", QStringLiteral("много"));
    type("Text14", QStringLiteral("2,5"));
    type("Text15", QStringLiteral("1.5"));
    type(ship(7), QStringLiteral("abc"));
    type(ship(1), QStringLiteral(" 0"));
    press("calculateButton");
    EXPECT_EQ(find(QStringLiteral("Text2"))->text(), QStringLiteral("0"));
    EXPECT_EQ(find(QStringLiteral("Text13"))->text(), QStringLiteral("0"));
    EXPECT_EQ(find(QStringLiteral("Text14"))->text(), QStringLiteral("2,5"));
    EXPECT_EQ(display("totalText")->text(), QStringLiteral("3"));
    EXPECT_EQ(ship(7)->text(), QString());
    // " 0" is still a fleet, slow as a large transport, that carries nothing: the whole total stays behind.
    EXPECT_EQ(ship(1)->text(), QString());
    EXPECT_EQ(rowTexts(0), (QStringList{"0:04:56", "0:09:52", "1", "0", "3"}));
}

TEST_F(TransportPageTest, CellsWithoutANewColourKeepTheOldOne)
{
    type(ship(0), QStringLiteral("1"));
    press("calculateButton");
    ASSERT_EQ(shown(cell(0, 0)), kGreen);

    // Probes alone carry nothing: the free room turns yellow, the time and fuel cells stay green.
    type(ship(0), QString());
    type(ship(7), QStringLiteral("3"));
    type("Text13", QStringLiteral("30000"));
    press("calculateButton");
    EXPECT_EQ(rowTexts(0)[3], QStringLiteral("0"));
    EXPECT_EQ(rowTexts(0)[4], QStringLiteral("30000"));
    EXPECT_EQ(rowColours(0), (QList<QColor>{kGreen, kGreen, kGreen, kYellow, kRed}));

    // A bomber three galaxies away burns more than it holds: four cells red.
    type(ship(7), QString());
    type(ship(8), QStringLiteral("1"));
    type("Text2", QStringLiteral("1"));
    type("Text3", QStringLiteral("4"));
    type("Text13", QStringLiteral("0"));
    press("calculateButton");
    EXPECT_EQ(rowTexts(0), (QStringList{"11:54:36", "23:49:12", "6858", "-6358", "0"}));
    EXPECT_EQ(rowColours(0), (QList<QColor>{kRed, kRed, kRed, kRed, kYellow}));
}

TEST_F(TransportPageTest, NoShipsShowDashesOnYellowWithDistanceAndTotal)
{
    type("Text6", QStringLiteral("100"));
    type("Text7", QStringLiteral("90"));
    type("Text13", QStringLiteral("100"));
    type(ship(3), QStringLiteral("0"));
    press("calculateButton");
    EXPECT_EQ(display("distanceText")->text(), QStringLiteral("3650"));
    EXPECT_EQ(display("totalText")->text(), QStringLiteral("100"));
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowTexts(row), (QStringList{"--:--:--", "--:--:--", "--", "--", "--"}));
        EXPECT_EQ(rowColours(row), (QList<QColor>{kYellow, kYellow, kYellow, kYellow, kYellow}));
    }
    EXPECT_EQ(ship(3)->text(), QString());
}

TEST_F(TransportPageTest, UnusableUniverseSpeedSaysWhyInTheToolTip)
{
    session.universe.speed = "0";
    type(ship(0), QStringLiteral("1"));
    press("calculateButton");
    EXPECT_EQ(rowTexts(0), (QStringList{"--:--:--", "--:--:--", "--", "--", "--"}));
    EXPECT_EQ(shown(cell(2, 4)), kYellow);
    EXPECT_EQ(display("distanceText")->text(), QStringLiteral("5"));
    EXPECT_EQ(
        cell(3, 7)->toolTip(),
        QStringLiteral("Скорость вселенной «0» не подходит: нужно целое число не меньше 1 (вкладка «Вселенная»)."));

    // The speed is read at each press: a usable one brings the rows back and the tool tip goes.
    session.universe.speed = "2";
    press("calculateButton");
    EXPECT_EQ(rowTexts(0), (QStringList{"0:03:00", "0:06:00", "1", "4999", "-4999"}));
    EXPECT_EQ(cell(3, 7)->toolTip(), QString());

    type("Text11", QStringLiteral("1001"));
    press("calculateButton");
    EXPECT_EQ(rowTexts(0)[0], QStringLiteral("--:--:--"));
    EXPECT_EQ(cell(0, 0)->toolTip(),
              QStringLiteral("Уровень двигателя «Импульсный» должен быть от 0 до 1000, а не «1001»."));
}

TEST_F(TransportPageTest, HandOverFillsTheInputsAndLinesOnly)
{
    type(ship(2), QStringLiteral("4"));
    fleet::CalculatorInputs in;
    in.ownGalaxy = "1", in.ownSystem = "100", in.ownPosition = "5";
    in.targetGalaxy = "1", in.targetSystem = "90", in.targetPosition = "5";
    in.combustion = "6", in.impulse = "4", in.hyperspace = "2";
    in.metal = "1000", in.crystal = "2000", in.deuterium = "3000";
    page.handOver(in, {"[1:100:5] Родина", "[1:90:5] Колония", "O'Neil"});

    const char* expected[] = {"1", "100", "5", "1", "90", "5", "6", "4", "2", "1000", "2000", "3000"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(find(QString::fromLatin1(kInputs[i]))->text(), QString::fromLatin1(expected[i])) << kInputs[i];
    EXPECT_EQ(display("fromPlanetLine")->text(), QStringLiteral("[1:100:5] Родина"));
    EXPECT_EQ(display("toPlanetLine")->text(), QStringLiteral("[1:90:5] Колония"));
    EXPECT_EQ(display("playerLine")->text(), QStringLiteral("O'Neil"));
    // Not calculated: the counts and the results are as they were.
    EXPECT_EQ(ship(2)->text(), QStringLiteral("4"));
    EXPECT_EQ(display("distanceText")->text(), QString());
    EXPECT_EQ(rowTexts(0), (QStringList{"--:--:--:--", "--:--:--:--", "--", "--", "--"}));

    press("calculateButton");
    EXPECT_EQ(display("distanceText")->text(), QStringLiteral("3650"));
    EXPECT_EQ(display("totalText")->text(), QStringLiteral("6000"));
}

TEST_F(TransportPageTest, HandOverPutsTheLargeTransportsIntoAnEmptyFleetOnly)
{
    struct Case
    {
        const char* name;
        int typedBox; // -1: every ship box empty
        const char* typed;
        std::int64_t transports;
        const char* large; // "Большой транспорт" after the handover
    };
    const Case cases[] = {
        {"empty fleet", -1, "", 3, "3"},
        {"blanks only count as empty", 4, "  ", 2, "2"},
        {"no loot", -1, "", 0, ""},
        {"a small transport typed", 0, "5", 3, ""},
        {"a zero typed is a typed count", 6, "0", 3, ""},
        {"large transports typed", 1, "7", 3, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press("clearFleetButton");
        if (c.typedBox >= 0)
            type(ship(c.typedBox), QString::fromLatin1(c.typed));
        page.handOver(fleet::CalculatorInputs{}, {"", "[1:90:5] Колония", "O'Neil"}, c.transports);
        EXPECT_EQ(ship(1)->text(), QString::fromLatin1(c.large));
        if (c.typedBox >= 0) {
            EXPECT_EQ(ship(c.typedBox)->text(), QString::fromLatin1(c.typed));
        }
    }
}

TEST_F(TransportPageTest, CalculatingWithoutShipsAsksForThemBesideTheButton)
{
    QLabel* status = display("calculateStatus");
    EXPECT_EQ(status->text(), QString());
    type(ship(3), QStringLiteral("0"));
    press("calculateButton");
    EXPECT_EQ(status->text(), QStringLiteral("Укажите корабли флота."));
    EXPECT_TRUE(status->isVisibleTo(&page));
    // The rows keep the no-fleet form.
    EXPECT_EQ(rowTexts(0), (QStringList{"--:--:--", "--:--:--", "--", "--", "--"}));
    // A calculation with ships clears the text.
    type(ship(0), QStringLiteral("1"));
    press("calculateButton");
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(rowTexts(0)[0], QStringLiteral("0:06:00"));
    // "Очистить" and another run without ships bring it back.
    press("clearFleetButton");
    press("calculateButton");
    EXPECT_EQ(status->text(), QStringLiteral("Укажите корабли флота."));
}

TEST_F(TransportPageTest, ClearEmptiesTheCountsAndClearAllTheWholeFrame)
{
    page.handOver(fleet::CalculatorInputs{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
                  {"[1:2:3] Дом", "[4:5:6] Цель", "Анна"});
    type(ship(0), QStringLiteral("1"));
    type(ship(12), QStringLiteral("2"));
    press("calculateButton");
    const QStringList results = rowTexts(0);
    ASSERT_NE(results[0], QStringLiteral("--:--:--:--"));

    press("clearFleetButton");
    for (int m = 0; m < 13; ++m)
        EXPECT_EQ(ship(m)->text(), QString()) << m;
    EXPECT_EQ(find(QStringLiteral("Text15"))->text(), QStringLiteral("12"));
    EXPECT_EQ(display("playerLine")->text(), QStringLiteral("Анна"));

    type(ship(4), QStringLiteral("3"));
    press("clearAllButton");
    EXPECT_EQ(ship(4)->text(), QString());
    for (const char* name : kInputs)
        EXPECT_EQ(find(QString::fromLatin1(name))->text(), QString()) << name;
    for (const char* name : {"distanceText", "totalText", "fromPlanetLine", "toPlanetLine", "playerLine"})
        EXPECT_EQ(display(name)->text(), QString()) << name;
    // The result grid stays as the last run left it.
    EXPECT_EQ(rowTexts(0), results);
    EXPECT_EQ(shown(cell(0, 0)), kGreen);
}

TEST(TransportTab, TheMenuBringsTheCalculatorWithTheSelectedUniversesSpeed)
{
    test::TempDatabase db;
    storage::UniverseStore(db.path()).insertUniverse({"3", "2", "0", "0", "0", "0"}, {{"1", "150", "7", "Родина"}});
    testing::FakePrompter prompter;
    testing::FakeClipboard clipboard;
    testing::FakeClock clock;
    MainWindow window(db.path(), Ports{prompter, clipboard, clock});
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>("selectUniverseButton"), Qt::LeftButton);
    auto* calc = window.findChild<QAction*>("CalcFleetTime");
    ASSERT_TRUE(calc->isEnabled());
    calc->trigger();

    auto* tabs = window.findChild<QTabWidget*>("SSTab1");
    ASSERT_NE(tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("TransportTab")), nullptr);
    auto* count = tabs->currentWidget()->findChild<QLineEdit*>("Text16_0");
    QTest::keyClicks(count, QStringLiteral("1"));
    QTest::mouseClick(tabs->currentWidget()->findChild<QPushButton*>("calculateButton"), Qt::LeftButton);
    EXPECT_EQ(tabs->currentWidget()->findChild<QLabel*>("thereCell0")->text(), QStringLiteral("0:03:00"));
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace talvir::ui
