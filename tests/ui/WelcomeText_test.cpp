// SPDX-License-Identifier: GPL-3.0-or-later
// The guide on the universe tab: its raw text as start-up writes it, and how the box shows its breaks.
#include "FakePorts.h"
#include "ui/Session.h"
#include "ui/pages/UniversePage.h"
#include "ui/pages/WelcomeText.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace talvir::ui {
namespace {

TEST(WelcomeText, RawTextHasFiftyLinesWithLfBeforeCr)
{
    const QString text = WelcomeText::text();
    EXPECT_EQ(text.count(u'\n'), 50);
    EXPECT_EQ(text.count(u'\r'), 16);
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\n\r")), 16);

    // The first lines, character for character, tab and breaks included.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "\t Вас приветствует программа 'Талвир 2.0',\n\r"
        "Программа предназначена для сохранения и обработки шпионских сообщений полученных в игре Зарта. "
        "(Обрабатываются только русскоязычные доклады.)\n\r"
        "Начало работы.\n\r"
        "1)  Для начала создайте новую вселенную, в которой будут сохранятся ваши доклады.\n"
        "Количество вселенных в которых можно создать не ограниченно.\n")));
    // A trailing blank before the break stays.
    EXPECT_TRUE(text.contains(QStringLiteral("то так и писать '0' \n7)  После того как все добавлено жмем на "
                                             "кнопочку 'Добавить новую вселенную'\n\rПосле добавления")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("количество докладов.\n\rОбработка докладов.\n\rПосле добавления всех докладов")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "Сжатие базы данных\n\r"
        "При постоянной работе с программой база данных zartadb.mdb очень сильно увеличивается в размерах и "
        "занимает лишнее пространство дисковой памяти. Для предотвращения этого нажимайте каждый раз при выходе "
        "из программы Файл>Сжатие базы данных\n\r"
        "Если произошла ошибка при сжатии данных, то данные можно всегда восстановить переименовав файл "
        "zartadb2.mdb в zartadb.mdb\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("указанный Вами интевал.\n\rСжатие")));
}

TEST(WelcomeText, WrittenInSixPiecesAtTheSectionHeadings)
{
    const QStringList pieces = WelcomeText::pieces();
    ASSERT_EQ(pieces.size(), 6);
    struct Piece
    {
        int lines;
        const char16_t* start;
    };
    const Piece expected[] = {
        {11, u"\t Вас приветствует"},         {8, u"После добавления вселенной сразу переходим"},
        {13, u"Добавление докладов.\n\r"},    {12, u"Обработка докладов.\n\r"},
        {3, u"Дополнительные настройки\n\r"}, {3, u"Сжатие базы данных\n\r"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].count(u'\n'), expected[i].lines);
        EXPECT_TRUE(pieces[i].startsWith(QString::fromUtf16(expected[i].start)));
        EXPECT_TRUE(pieces[i].endsWith(u'\n') || pieces[i].endsWith(QStringLiteral("\n\r")));
    }
}

TEST(WelcomeText, TheBoxShowsEveryBreakAndLfCrAsAnEmptyLine)
{
    testing::FakePrompter prompter;
    testing::FakeClipboard clipboard;
    testing::FakeClock clock;
    Ports ports{prompter, clipboard, clock};
    Session session;
    UniversePage page(session, ports);
    page.fillWelcomeText();

    auto* box = page.findChild<QPlainTextEdit*>("welcomeText");
    ASSERT_NE(box, nullptr);
    const QStringList shown = box->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), 67); // 66 breaks
    EXPECT_EQ(shown[0], QStringLiteral("\t Вас приветствует программа 'Талвир 2.0',"));
    EXPECT_EQ(shown[1], QString());
    EXPECT_EQ(shown[4], QStringLiteral("Начало работы."));
    EXPECT_EQ(shown[5], QString());
    EXPECT_EQ(shown[6],
              QStringLiteral("1)  Для начала создайте новую вселенную, в которой будут сохранятся ваши доклады."));
    EXPECT_EQ(shown[7], QStringLiteral("Количество вселенных в которых можно создать не ограниченно."));
    EXPECT_EQ(shown[65], QStringLiteral("Если произошла ошибка при сжатии данных, то данные можно всегда восстановить "
                                        "переименовав файл zartadb2.mdb в zartadb.mdb"));
    EXPECT_EQ(shown[66], QString());
    EXPECT_TRUE(box->isReadOnly());
}

} // namespace
} // namespace talvir::ui
