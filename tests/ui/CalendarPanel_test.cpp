// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar panel of the reports tab on its own: "Сохранить" hands on the chosen day as the time box
// writes it, "Отмена" only says so; either way the panel closes.
#include "ui/pages/CalendarPanel.h"
#include "ui/pages/ObjectNames.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace talvir::ui {
namespace {

template <class T> T* child(QWidget& owner, const char* name)
{
    T* w = owner.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(CalendarPanelTest, SaveHandsOnTheChosenDayAndCancelOnlyCloses)
{
    QWidget tab;
    CalendarPanel panel(&tab);
    EXPECT_EQ(panel.objectName(), "Frame3");
    QSignalSpy saved(&panel, &CalendarPanel::saved);
    QSignalSpy cancelled(&panel, &CalendarPanel::cancelled);
    tab.show();

    panel.show();
    child<QCalendarWidget>(panel, objectName::kCalendar)->setSelectedDate(QDate(2026, 3, 5));
    QTest::mouseClick(child<QPushButton>(panel, objectName::kCalendarSave), Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), "5/3/2026");
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_FALSE(panel.isVisible());

    panel.show();
    QTest::mouseClick(child<QPushButton>(panel, objectName::kCalendarCancel), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
} // namespace talvir::ui
