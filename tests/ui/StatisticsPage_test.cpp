// SPDX-License-Identifier: GPL-3.0-or-later
// The detail tab "Статистика" as the user sees it after a report was shown: the cells, the frames, the two
// grids, and the report text box that selects its whole text when the user activates it.
#include "support/ReportRow.h"
#include "ui/pages/ClipTextBox.h"
#include "ui/pages/StatisticsPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

RowCopy zeroRow()
{
    RowCopy row = test::reportRow();
    row[8] = "ферма";
    return row;
}

// A report with resources, ten small transports, a metal mine 10, no defence section.
RowCopy sampleRow()
{
    RowCopy row = zeroRow();
    row[10] = "1000";
    row[11] = "250";
    row[14] = "10";
    row[41] = "10";
    row[56] = "40000";
    row[60] = "7";
    row[74] = "1";
    row[75] = "0";
    row[76] = "1";
    row[77] = "1";
    return row;
}

class StatisticsPageTest : public ::testing::Test
{
  protected:
    StatisticsPageTest()
    {
        page = std::make_unique<StatisticsPage>();
        page->resize(1024, 560);
        page->show();
        QApplication::processEvents();
    }
    void showRow(const RowCopy& row, const char* speed = "1")
    {
        page->show(fleet::fillReportDetail(row, fleet::OwnPlanet{"1", "100", "5", "Родина"}, {"6", "4", "2"}, speed));
    }
    template <class T = QWidget> T* find(const QString& name)
    {
        T* w = page->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString cell(const QString& name)
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<missing>");
    }
    QString value(int field) { return cell(QStringLiteral("Label52_%1").arg(field - 3)); }
    bool shown(const char* frame) { return find<QGroupBox>(QString::fromLatin1(frame))->isVisibleTo(page.get()); }
    // The captions of a frame's first grid column, top to bottom.
    QStringList captions(const char* frame)
    {
        QStringList out;
        auto* grid = qobject_cast<QGridLayout*>(find<QGroupBox>(QString::fromLatin1(frame))->layout());
        EXPECT_NE(grid, nullptr);
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            if (QLayoutItem* item = grid->itemAtPosition(r, 0))
                if (auto* label = qobject_cast<QLabel*>(item->widget()); label && label->objectName().isEmpty())
                    out << label->text();
        return out;
    }

    std::unique_ptr<StatisticsPage> page;
};

TEST_F(StatisticsPageTest, FramesAndCaptionsAsTheUserReadsThem)
{
    const std::pair<const char*, const char*> titles[] = {
        {"FrameGeneral", "Общие данные"}, {"FrameResources", "Ресурсы"},   {"FrameFleet", "Флот"},
        {"FrameDefence", "Оборона"},      {"FrameBuildings", "Постройки"}, {"FrameResearch", "Исследования"}};
    for (const auto& [name, title] : titles)
        EXPECT_EQ(find<QGroupBox>(QString::fromLatin1(name))->title(), QString::fromUtf8(title)) << name;

    EXPECT_EQ(captions("FrameGeneral"),
              (QStringList{"Дата", "Тип", "Координаты", "Расстояние", "Название", "Ник", "Метка",
                           "Полная стоимость флота", "Полная стоимость обороны",
                           "Копировать доклад в буфер обмена. Для дальнейшей обработки в СпидСиме"}));
    EXPECT_EQ(captions("FrameResources"),
              (QStringList{"Ресурсы на планете", "Металл", "Кристалл", "Деитерей", "Энергия", "Производство ресурсов",
                           "Металл", "Кристалл", "Деитерей"}));
    EXPECT_EQ(captions("FrameFleet"),
              (QStringList{"Малый транспорт", "Большой транспорт", "Легкий истребитель", "Тяжелый истребитель",
                           "Крейсер", "Линкор", "Переработчик", "Шпионский зонд", "Бомбандировщик", "Колонизатор",
                           "Линейный крейсер", "Уничтожитель", "Звезда смерти", "Солнечные батареи"}));
    EXPECT_EQ(captions("FrameDefence"),
              (QStringList{"Ракетные установки", "Малый лазер", "Большой лазер", "Пушка Гауса", "Ионное орудие",
                           "Плазменное орудие", "Малый щит", "Большой щит", "Ракеты ПР", "Ракеты МП"}));
    EXPECT_EQ(captions("FrameBuildings"),
              (QStringList{"Лунная база", "Сенсорная фаланга", "Ворота", "Шахта металла", "Шахта кристалла",
                           "Синтезатор деитерия", "Солнечная станция", "Термоядерная станция", "Фабрика роботов",
                           "Фабрика нанитов", "Верфь", "Хранилище металла", "Хранилище кристалла", "Емкость деитерия",
                           "Ис. лаборатория", "Склад альянса", "Ракетная шахта", "Тераформер"}));
    EXPECT_EQ(captions("FrameResearch"),
              (QStringList{"Шпионаж", "Компьютерная техн.", "Оружейная техн.", "Щитовая техн.", "Броня",
                           "Энергетическая техн.", "Гипер. технология", "Реактивный двигатель", "Импульсный двигатель",
                           "Гипер. двигатель", "Лазерная техн.", "Ионная техн.", "Плазменная техн.",
                           "Гравитационная техн.", "М.Г.И.С.", "Исслед. технология"}));

    // The grids' captions: the debris title and its columns, the production columns.
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"Теоритическое поле обломков", "Оборона (ОВО)", "Всего", "1 час", "12 часов", "24 часа"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // Every value cell 7..70 is there.
    for (int k = 7; k <= 70; ++k)
        EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("Label52_%1").arg(k)), nullptr) << k;
}

TEST_F(StatisticsPageTest, ShowsTheReportItsGridsAndOnlyItsSections)
{
    showRow(sampleRow());
    EXPECT_EQ(cell("LabelDate"), "05.12.2009 10:11:12");
    EXPECT_EQ(cell("LabelType"), "Планета");
    EXPECT_EQ(cell("LabelCoordinates"), "[1:2:3]");
    EXPECT_EQ(cell("LabelDistance"), "3650");
    EXPECT_EQ(cell("LabelName"), "Колония");
    EXPECT_EQ(cell("LabelNickname"), "Икс");
    EXPECT_EQ(cell("LabelMark"), "ферма");
    EXPECT_EQ(value(56), "40000");
    EXPECT_EQ(value(57), ""); // a zero cost is an empty cell
    EXPECT_EQ(value(10), "1000");
    EXPECT_EQ(value(11), "250");
    EXPECT_EQ(value(12), "");
    EXPECT_EQ(value(14), "10");
    EXPECT_EQ(value(15), "");
    EXPECT_EQ(value(41), "10");
    EXPECT_EQ(value(60), "7");

    const QString debris[2][3] = {{"6000", "6000", "12000"}, {"0", "0", "0"}};
    const QString production[3][3] = {{"798", "9576", "19152"}, {"", "", ""}, {"", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (r < 2) {
                EXPECT_EQ(cell(QStringLiteral("Debris_%1_%2").arg(r).arg(c)), debris[r][c]) << r << c;
            }
            EXPECT_EQ(cell(QStringLiteral("Production_%1_%2").arg(r).arg(c)), production[r][c]) << r << c;
        }

    EXPECT_TRUE(shown("FrameGeneral"));
    EXPECT_TRUE(shown("FrameResources"));
    EXPECT_TRUE(shown("FrameFleet"));
    EXPECT_FALSE(shown("FrameDefence"));
    EXPECT_TRUE(shown("FrameBuildings"));
    EXPECT_TRUE(shown("FrameResearch"));

    auto* clip = find<ClipTextBox>(QStringLiteral("ClipTextBox"));
    EXPECT_TRUE(clip->isReadOnly());
    EXPECT_TRUE(clip->toPlainText().startsWith(
        QStringLiteral("Сырье на Колония [1:2:3] (Игрок 'Икс ') на 05.12.2009 10:11:12\t\tметалла: 1000\t"
                       "кристалла: 250\tдейтерия: \tэнергии: \tМалый транспорт 10\t")));
    EXPECT_TRUE(clip->toPlainText().endsWith(QStringLiteral("\tЭкспедиционная технология ")));

    // The next report overwrites everything: a hidden frame comes back, old values go, a moon is a moon.
    RowCopy next = zeroRow();
    next[4] = "True";
    next[9] = "Луна-1";
    next[28] = "1";
    next[74] = "0";
    next[75] = "1";
    showRow(next, "0");
    EXPECT_EQ(cell("LabelType"), "Луна");
    EXPECT_EQ(cell("LabelName"), "Луна-1");
    EXPECT_EQ(value(14), "");
    EXPECT_EQ(value(41), "");
    EXPECT_EQ(value(28), "1");
    EXPECT_EQ(cell("Debris_0_0"), "0");
    EXPECT_EQ(cell("Debris_1_0"), "600");
    EXPECT_EQ(cell("Production_0_0"), "");
    EXPECT_FALSE(shown("FrameFleet"));
    EXPECT_TRUE(shown("FrameDefence"));
    EXPECT_FALSE(shown("FrameBuildings"));
    EXPECT_FALSE(shown("FrameResearch"));
    EXPECT_TRUE(clip->toPlainText().startsWith(QStringLiteral("Сырье на Луна-1 [1:2:3]")));
}

TEST_F(StatisticsPageTest, ActivatingTheReportTextSelectsAllOfIt)
{
    showRow(sampleRow());
    auto* clip = find<ClipTextBox>(QStringLiteral("ClipTextBox"));
    ASSERT_NE(clip, nullptr);
    const QString whole = clip->toPlainText();
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_FALSE(clip->textCursor().hasSelection());

    // A click anywhere in the box.
    find<QScrollArea>(QStringLiteral("StatisticsScroll"))->ensureWidgetVisible(clip);
    QTest::mouseClick(clip->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clip->textCursor().selectedText(), whole);
    EXPECT_EQ(clip->textCursor().selectionStart(), 0);

    // The user moves the cursor (the selection goes), then clicks again.
    QTest::keyClick(clip, Qt::Key_Right);
    ASSERT_FALSE(clip->textCursor().hasSelection());
    QTest::mouseClick(clip->viewport(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clip->textCursor().selectedText(), whole);

    // The focus comes in from the keyboard.
    clip->clearFocus();
    QTextCursor cursor = clip->textCursor();
    cursor.clearSelection();
    clip->setTextCursor(cursor);
    clip->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(clip->textCursor().selectedText(), whole);
}

TEST_F(StatisticsPageTest, FitsTheWidthOfA1024WindowAndScrollsDown)
{
    showRow(sampleRow());
    QApplication::processEvents();
    auto* scroll = find<QScrollArea>(QStringLiteral("StatisticsScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    // Everything below the fold can be reached: the scroll range covers the whole content.
    EXPECT_GE(scroll->viewport()->height() + scroll->verticalScrollBar()->maximum(), scroll->widget()->height());
    // Each value cell has room for an eight-digit number.
    const int room = find<QLabel>(QStringLiteral("Label52_7"))->fontMetrics().horizontalAdvance("00000000");
    for (int k = 7; k <= 70; ++k)
        EXPECT_GE(find<QLabel>(QStringLiteral("Label52_%1").arg(k))->width(), room) << k;
}

} // namespace
} // namespace talvir::ui
