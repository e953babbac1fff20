// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock port's local time as the core's DateTime (seconds kept, milliseconds dropped).
//
//   localDateTime(QDateTime(QDate(2026, 10, 8), QTime(12, 0, 0, 500))).displayText() == "08.10.2026 12:00:00"
#include "common/DateTime.h"

#include <QDateTime>

namespace talvir::ui {

inline DateTime localDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    return DateTime::make(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()).value_or(DateTime{});
}

} // namespace talvir::ui
