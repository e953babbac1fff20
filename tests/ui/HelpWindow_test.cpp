// SPDX-License-Identifier: GPL-3.0-or-later
// The help window as the user meets it: its caption, the program line, the history of changes and "Закрыть".
#include "ui/HelpWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace talvir::ui {
namespace {

TEST(HelpWindow, ShowsNameHistoryAndClosesWithItsButton)
{
    QWidget owner;
    HelpWindow help(&owner);
    help.open();

    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.isWindow());
    EXPECT_EQ(help.windowModality(), Qt::NonModal);
    // The caption starts with a Latin C.
    EXPECT_EQ(help.windowTitle(), QString(u'C') + QStringLiteral("правка"));
    EXPECT_EQ(help.windowTitle().at(0).unicode(), 0x43);

    auto* label = help.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Программа Талвир 2.1"));

    auto* box = help.findChild<QPlainTextEdit*>("RichTextBox1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        help.historyText(),
        QStringLiteral("\tИстория изменений\n\r1) Добавлена возможность добавлять доклады с Вселенных с редизайном."));
    // LF CR shows as a heading, an empty line and the entry.
    EXPECT_EQ(
        box->toPlainText(),
        QStringLiteral("\tИстория изменений\n\n1) Добавлена возможность добавлять доклады с Вселенных с редизайном."));

    // Without a file to name, no line for it.
    auto* file = help.findChild<QLabel*>("ArchiveLabel");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->isVisible());
    help.setDatabaseFile("/home/u/.local/share/talvir/zartadb.mdb");
    EXPECT_TRUE(file->isVisible());
    EXPECT_EQ(file->text(), QStringLiteral("Файл базы данных: /home/u/.local/share/talvir/zartadb.mdb"));

    auto* close = help.findChild<QPushButton*>("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Закрыть"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
}

TEST(HelpWindow, EveryOpeningWritesTheHistoryAnew)
{
    HelpWindow help;
    help.open();
    auto* box = help.findChild<QPlainTextEdit*>("RichTextBox1");
    ASSERT_NE(box, nullptr);
    const QString first = box->toPlainText();
    help.close();
    help.open();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(box->toPlainText(), first);
    EXPECT_EQ(box->document()->blockCount(), 3);
}

} // namespace
} // namespace talvir::ui
