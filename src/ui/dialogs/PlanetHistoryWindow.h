// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "История планеты": how one planet changed over its stored reports. A chart (`historyChart`) of
// metal, crystal and deuterium (left axis) and of the fleet and defence values (right axis) over the report
// dates (a date-time axis); hovering a series names the values of the report at that point (`historyHover`).
// A report that did not see the fleet or the defence has no point on that line (the line joins the reports
// that saw it, and the right axis spans only their values); its hover text says "флот ?" / "оборона ?".
// Beside it the table `historyGrowth`: per report, the growth of each resource per hour since the previous
// report of the same name next to what the mine levels of that report produce per hour, so a raid or a mine
// upgrade shows. `historyNote` says how many reports there are, and that a planet with one report shows one point.
// From the newest report to now a dashed line per resource shows the amount expected there by the mines, up to
// the store's capacity (browse::expectedSinceNewest).
//
//   PlanetHistoryWindow w;
//   w.showHistory(QStringLiteral("[1:100:5] Колония"), fleet::planetHistory(rows, "1"),
//                 browse::expectedSinceNewest(rows, now, "1"));
//   w.windowTitle() == "История планеты [1:100:5] Колония"; each resource series has rows.size() points, the
//   fleet and defence series one per report that saw that section
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ArrivalResources.h"
#include "fleet/PlanetHistory.h"
#endif

#include <QWidget>

#include <array>

class QChart;
class QChartView;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QTableWidget;
class QValueAxis;

namespace talvir::ui {

class PlanetHistoryWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit PlanetHistoryWindow(QWidget* parent = nullptr);
    ~PlanetHistoryWindow() override;

    // Replaces what the window shows with the history of the planet `planet` ("[1:100:5] Колония").
    // `expected`: the dashed lines of the resources expected since the newest report (empty: none drawn).
    void showHistory(const QString& planet, const fleet::PlanetHistory& history,
                     const browse::ExpectedLines& expected = {});

    QChart* chart() const { return m_chart; }
    // The series in the order metal, crystal, deuterium, fleet, defence.
    const std::array<QLineSeries*, 5>& series() const { return m_series; }
    // The dashed lines of metal, crystal and deuterium expected since the newest report.
    const std::array<QLineSeries*, 3>& expectedSeries() const { return m_expected; }
    // What hovering shows for the point nearest to `msecs` (the chart's time value); called by the series.
    void hoverAt(qint64 msecs);

  private:
    fleet::PlanetHistory m_history;
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QDateTimeAxis* m_time = nullptr;
    QValueAxis* m_resources = nullptr;
    QValueAxis* m_forces = nullptr;
    std::array<QLineSeries*, 5> m_series{};
    std::array<QLineSeries*, 3> m_expected{};
    QTableWidget* m_table = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_hover = nullptr;
};

} // namespace talvir::ui
