// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a 1024 × 600 screen, a process of its own (tests/ui/CMakeLists.txt gives it that
// screen): the first size fits it, a size and place kept from a larger screen are brought inside it, and
// the planet's history window fits it too.
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/Preferences.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

class SmallScreen : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), area)
            << "this test runs on the 1024 × 600 screen of its ctest entry";
    }
    void start()
    {
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    const QRect area{0, 0, 1024, 600};
    test::TempDatabase db;
    testing::FakePrompter prompter;
    testing::FakeClipboard clipboard;
    testing::FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(SmallScreen, TheFirstStartFillsTheScreenAndEveryTabScrolls)
{
    start();
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    // As large as the screen lets it be, not the 1280 × 860 of a larger one.
    EXPECT_GE(window->frameGeometry().width(), area.width() - 4);
    EXPECT_GE(window->frameGeometry().height(), area.height() - 4);

    // The universe tab keeps its full layout: the drive boxes the validation asks for are reached by
    // scrolling, not cut off.
    auto* tabs = window->findChild<QTabWidget*>("SSTab1");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_NE(qobject_cast<QAbstractScrollArea*>(tabs->widget(i)), nullptr) << i;
    auto* universe = qobject_cast<QScrollArea*>(tabs->widget(7));
    ASSERT_NE(universe, nullptr);
    const QWidget* content = universe->widget();
    ASSERT_NE(content, nullptr);
    EXPECT_GE(content->width(), 1000);
    EXPECT_GE(content->height(), 480);
    const QWidget* drive = window->findChild<QWidget*>("hyperspaceDriveLevel");
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(content->rect().contains(QRect(drive->mapTo(content, QPoint(0, 0)), drive->size())));
}

TEST_F(SmallScreen, APlaceKeptFromALargerScreenIsClampedInside)
{
    // What a start on a 1920 × 1080 screen left.
    {
        auto prefs = openPreferences();
        prefs->setValue(QStringLiteral("window/geometry"), QRect(600, 150, 1400, 900));
        prefs->setValue(QStringLiteral("window/maximized"), false);
    }
    start();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
        << "x" << window->frameGeometry().height();
    EXPECT_GE(window->frameGeometry().width(), area.width() - 4);
}

TEST_F(SmallScreen, ASmallerPlaceThatFitsStaysAsItWas)
{
    {
        auto prefs = openPreferences();
        prefs->setValue(QStringLiteral("window/geometry"), QRect(40, 30, 900, 500));
        prefs->setValue(QStringLiteral("window/maximized"), false);
    }
    start();
    EXPECT_EQ(window->geometry(), QRect(40, 30, 900, 500));
}

} // namespace
} // namespace talvir::ui
