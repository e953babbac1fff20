// SPDX-License-Identifier: GPL-3.0-or-later
// The guide "Как пользоваться" as the user meets it: F1 or "Справка" > "Как пользоваться" opens it, the
// contents list takes the reader to each section, every screenshot is there, and each topic has its heading.
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/UsageHelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>
#include <memory>

// A failed comparison of texts shows the texts, not their UTF-16 units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;

UsageHelpWindow* shownGuide()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* guide = qobject_cast<UsageHelpWindow*>(w); guide && guide->isVisible())
            return guide;
    return nullptr;
}

class UsageHelpFromMainWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UsageHelpFromMainWindow, TheMenuItemAndF1OpenTheGuide)
{
    QMenu* help = window->menuBar()->findChild<QMenu*>("spravka");
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->title(), QStringLiteral("Справка"));
    QAction* item = nullptr;
    for (QAction* a : help->actions())
        if (a->text() == QStringLiteral("Как пользоваться"))
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectName(), QStringLiteral("usageHelp"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    ASSERT_EQ(shownGuide(), nullptr);

    // The user opens "Справка" in the menu bar and clicks the item.
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(item).center());
    UsageHelpWindow* guide = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (guide = shownGuide()) != nullptr; }));
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Как пользоваться"));
    EXPECT_TRUE(guide->isWindow());
    EXPECT_EQ(guide->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(guide->browser()->toPlainText().isEmpty());

    // Closed, it comes back with F1 pressed in the main window: the same window again.
    guide->close();
    ASSERT_EQ(shownGuide(), nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(shownGuide(), guide);
}

// The guide on its own, at the size it takes on a 1024 × 600 screen.
class UsageHelpPage : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        guide.resize(980, 540);
        guide.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&guide));
    }
    QTextBrowser* browser() { return guide.browser(); }
    QTextDocument* document() { return browser()->document(); }

    template <class F> void eachFragment(F f)
    {
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().isValid())
                    f(b, it.fragment());
    }
    QSet<QString> anchorNames()
    {
        QSet<QString> names;
        eachFragment([&](const QTextBlock&, const QTextFragment& f) {
            for (const QString& n : f.charFormat().anchorNames())
                names.insert(n);
        });
        return names;
    }
    struct Link
    {
        QString href, text;
        int position;
    };
    std::vector<Link> links()
    {
        std::vector<Link> out;
        eachFragment([&](const QTextBlock&, const QTextFragment& f) {
            if (f.charFormat().isAnchor() && !f.charFormat().anchorHref().isEmpty())
                out.push_back({f.charFormat().anchorHref(), f.text(), f.position()});
        });
        return out;
    }
    int anchorPosition(const QString& name)
    {
        int at = -1;
        eachFragment([&](const QTextBlock&, const QTextFragment& f) {
            if (at < 0 && f.charFormat().anchorNames().contains(name))
                at = f.position();
        });
        return at;
    }

    UsageHelpWindow guide;
};

TEST_F(UsageHelpPage, ComesFromTheProgramsResources)
{
    EXPECT_EQ(browser()->source(), QUrl(QStringLiteral("qrc:/help/usage.html")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/usage.html")));
    EXPECT_EQ(document()->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Как пользоваться"));
    EXPECT_TRUE(browser()->toPlainText().startsWith(QStringLiteral("Как пользоваться Талвиром")));
}

TEST_F(UsageHelpPage, EveryTopicHasItsHeadingAndContentsEntry)
{
    const QStringList topics{
        QStringLiteral("Добавление докладов"),
        QStringLiteral("Вселенная и свои планеты"),
        QStringLiteral("Запрос: выборки, время, фильтры и сортировка"),
        QStringLiteral("Столбцы списка докладов"),
        QStringLiteral("Отмеченные доклады"),
        QStringLiteral("Вкладка «Статистика» и текст для симулятора"),
        QStringLiteral("Калькулятор полёта"),
        QStringLiteral("Метки игроков"),
        QStringLiteral("Очистка и сжатие архива"),
        QStringLiteral("Экспорт списка и Ctrl+C"),
        QStringLiteral("Командная строка"),
        QStringLiteral("Где хранится архив"),
        QStringLiteral("Перенос старого архива (Access)"),
        QStringLiteral("Архив альянса"),
    };
    QStringList headings;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 2)
            headings << b.text();
    QStringList expected;
    for (int i = 0; i < topics.size(); ++i)
        expected << QStringLiteral("%1. %2").arg(i + 1).arg(topics[i]);
    EXPECT_EQ(headings, expected);

    // The contents list names the same sections in the same order, each linking to its heading's anchor.
    QStringList contents;
    for (const Link& l : links())
        if (l.position < anchorPosition(QStringLiteral("add")))
            contents << l.text;
    EXPECT_EQ(contents, topics);
}

TEST_F(UsageHelpPage, EveryLinkLeadsToASectionOfThePage)
{
    const QSet<QString> names = anchorNames();
    const std::vector<Link> all = links();
    ASSERT_GE(all.size(), 12u);
    for (const Link& l : all) {
        SCOPED_TRACE(l.href.toStdString());
        ASSERT_TRUE(l.href.startsWith(u'#')); // nothing leads out of the guide
        EXPECT_TRUE(names.contains(l.href.mid(1)));
    }
}

TEST_F(UsageHelpPage, AClickInTheContentsScrollsToTheSection)
{
    QScrollBar* bar = browser()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0); // the page is longer than the window
    const int contentsEnd = anchorPosition(QStringLiteral("add"));
    int clicked = 0;
    for (const Link& l : links()) {
        if (l.position >= contentsEnd)
            break;
        SCOPED_TRACE(l.text.toStdString());
        bar->setValue(0);
        QTextCursor atLink(document());
        atLink.setPosition(l.position + 1);
        const QPoint where = browser()->cursorRect(atLink).center();
        ASSERT_TRUE(browser()->viewport()->rect().contains(where));
        QTest::mouseClick(browser()->viewport(), Qt::LeftButton, {}, where);

        // The section's heading now stands at the top of the view, or as high as the end of the page allows.
        QTextCursor atHeading(document());
        atHeading.setPosition(anchorPosition(l.href.mid(1)));
        const QRect heading = browser()->cursorRect(atHeading);
        EXPECT_TRUE(browser()->viewport()->rect().contains(heading.center()));
        EXPECT_TRUE(heading.top() < heading.height() || bar->value() == bar->maximum())
            << heading.top() << " " << bar->value() << "/" << bar->maximum();
        EXPECT_GT(bar->value(), 0);
        ++clicked;
    }
    EXPECT_EQ(clicked, 14);
}

TEST_F(UsageHelpPage, EveryImageLoadsFromTheResourcesAndEveryScreenshotIsShown)
{
    QSet<QString> shown;
    eachFragment([&](const QTextBlock&, const QTextFragment& f) {
        if (!f.charFormat().isImageFormat())
            return;
        const QString name = f.charFormat().toImageFormat().name();
        SCOPED_TRACE(name.toStdString());
        const QUrl url = browser()->source().resolved(QUrl(name));
        EXPECT_EQ(url.scheme(), QStringLiteral("qrc"));
        const QVariant data = browser()->loadResource(QTextDocument::ImageResource, url);
        QImage image;
        if (data.canConvert<QByteArray>())
            image = QImage::fromData(data.toByteArray());
        EXPECT_FALSE(image.isNull());
        // The document has it too: nothing is drawn as a missing picture.
        const QVariant inDocument = document()->resource(QTextDocument::ImageResource, url);
        EXPECT_TRUE(inDocument.isValid());
        shown.insert(url.path());
    });
    // Every screenshot compiled in is on the page, so the resources hold no picture nobody sees.
    QSet<QString> compiled;
    for (const QString& file : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.png")}))
        compiled.insert(QStringLiteral("/help/") + file);
    EXPECT_FALSE(compiled.isEmpty());
    EXPECT_EQ(shown, compiled);
}

} // namespace
} // namespace talvir::ui
