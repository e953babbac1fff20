// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PlanetHistoryWindow.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <optional>

namespace talvir::ui {
namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// A report's civil date and time shown as it stands, whatever the computer's time zone.
qint64 chartTime(std::int64_t seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time()).toMSecsSinceEpoch();
}

std::int64_t reportSeconds(qint64 msecs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecs);
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

const char* const kSeriesNames[] = {"Металл", "Кристалл", "Дейтерий", "Флот", "Оборона"};
const char* const kSeriesObjects[] = {"metalSeries", "crystalSeries", "deuteriumSeries", "fleetSeries",
                                      "defenceSeries"};
const char* const kExpectedNames[] = {"Металл (ожидается)", "Кристалл (ожидается)", "Дейтерий (ожидается)"};
const char* const kExpectedObjects[] = {"metalExpectedSeries", "crystalExpectedSeries", "deuteriumExpectedSeries"};

} // namespace

PlanetHistoryWindow::PlanetHistoryWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlanetHistoryWindow"));
    setWindowTitle(QStringLiteral("История планеты"));

    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("historyChartModel"));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_time = new QDateTimeAxis;
    m_time->setFormat(QStringLiteral("dd.MM hh:mm"));
    m_time->setTickCount(4);
    m_time->setTitleText(QStringLiteral("Дата доклада"));
    m_resources = new QValueAxis;
    m_resources->setTitleText(QStringLiteral("Ресурсы"));
    m_resources->setLabelFormat(QStringLiteral("%.0f"));
    m_forces = new QValueAxis;
    m_forces->setTitleText(QStringLiteral("Флот и оборона"));
    m_forces->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_resources, Qt::AlignLeft);
    m_chart->addAxis(m_forces, Qt::AlignRight);
    for (std::size_t k = 0; k < m_series.size(); ++k) {
        auto* s = new QLineSeries;
        s->setObjectName(QString::fromLatin1(kSeriesObjects[k]));
        s->setName(QString::fromUtf8(kSeriesNames[k]));
        s->setPointsVisible(true); // a planet with one report still shows its point
        m_chart->addSeries(s);
        s->attachAxis(m_time);
        s->attachAxis(k < 3 ? m_resources : m_forces);
        connect(s, &QLineSeries::hovered, this, [this](const QPointF& point, bool inside) {
            if (inside)
                hoverAt(static_cast<qint64>(point.x()));
        });
        m_series[k] = s;
    }
    for (std::size_t k = 0; k < m_expected.size(); ++k) {
        auto* s = new QLineSeries;
        s->setObjectName(QString::fromLatin1(kExpectedObjects[k]));
        s->setName(QString::fromUtf8(kExpectedNames[k]));
        m_chart->addSeries(s);
        s->attachAxis(m_time);
        s->attachAxis(m_resources);
        QPen pen(m_series[k]->color()); // the colour of the resource's own line
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        s->setPen(pen);
        // The note above the chart tells what the dashes are; the legend keeps room for the five series.
        for (QLegendMarker* marker : m_chart->legend()->markers(s))
            marker->setVisible(false);
        m_expected[k] = s;
    }
    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("historyChart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(420, 300);

    m_table = new QTableWidget(0, 8);
    m_table->setObjectName(QStringLiteral("historyGrowth"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Название"), QStringLiteral("Металл/ч"),
                                        QStringLiteral("по шахтам"), QStringLiteral("Кристалл/ч"),
                                        QStringLiteral("по шахтам"), QStringLiteral("Дейтерий/ч"),
                                        QStringLiteral("по шахтам")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setToolTip(QStringLiteral("Рост ресурсов в час с предыдущего доклада и производство шахт за час"));

    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("historyNote"));
    m_note->setWordWrap(true);
    m_hover = new QLabel(QStringLiteral("Наведите указатель на точку графика, чтобы увидеть значения доклада."));
    m_hover->setObjectName(QStringLiteral("historyHover"));
    m_hover->setWordWrap(true);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_view);
    splitter->addWidget(m_table);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({600, 400}); // the chart takes the larger part; the table scrolls
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_hover);
    resize(1000, 560); // fits a 1024x600 screen
}

PlanetHistoryWindow::~PlanetHistoryWindow() = default;

void PlanetHistoryWindow::showHistory(const QString& planet, const fleet::PlanetHistory& history,
                                      const browse::ExpectedLines& expected)
{
    m_history = history;
    setWindowTitle(QStringLiteral("История планеты ") + planet);

    double low[2] = {0, 0}, high[2] = {1, 1};
    qint64 first = 0, last = 0;
    bool any = false;
    for (QLineSeries* s : m_series)
        s->clear();
    for (const fleet::HistoryPoint& p : history.points) {
        if (!p.seconds)
            continue;
        const qint64 x = chartTime(*p.seconds);
        first = any ? std::min(first, x) : x;
        last = any ? std::max(last, x) : x;
        any = true;
        // A fleet or defence the report did not see gets no point: its line joins the reports that saw it.
        const std::optional<double> values[5] = {p.metal, p.crystal, p.deuterium, p.fleet, p.defence};
        for (std::size_t k = 0; k < 5; ++k) {
            if (!values[k])
                continue;
            m_series[k]->append(static_cast<qreal>(x), *values[k]);
            const std::size_t axis = k < 3 ? 0 : 1;
            low[axis] = std::min(low[axis], *values[k]);
            high[axis] = std::max(high[axis], *values[k]);
        }
    }
    bool anyExpected = false;
    for (std::size_t k = 0; k < m_expected.size(); ++k) {
        m_expected[k]->clear();
        for (const browse::ExpectedPoint& p : expected[k]) {
            const qint64 x = chartTime(p.seconds);
            m_expected[k]->append(static_cast<qreal>(x), p.amount);
            first = any ? std::min(first, x) : x;
            last = any ? std::max(last, x) : x;
            any = anyExpected = true;
            low[0] = std::min(low[0], p.amount);
            high[0] = std::max(high[0], p.amount);
        }
    }
    // One report, or all on one moment: an hour either side, so the point stands inside the chart.
    if (!any)
        first = last = QDateTime::currentDateTime().toMSecsSinceEpoch();
    if (first == last) {
        first -= 3600 * 1000;
        last += 3600 * 1000;
    }
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    m_resources->setRange(low[0], high[0] * 1.05);
    m_forces->setRange(low[1], high[1] * 1.05);

    m_table->setRowCount(static_cast<int>(history.points.size()));
    for (int r = 0; r < static_cast<int>(history.points.size()); ++r) {
        const fleet::HistoryPoint& p = history.points[static_cast<std::size_t>(r)];
        const QString cells[8] = {qt(p.date),
                                  qt(p.name),
                                  qt(fleet::growthText(p.growth[0])),
                                  qt(fleet::growthText(p.production[0])),
                                  qt(fleet::growthText(p.growth[1])),
                                  qt(fleet::growthText(p.production[1])),
                                  qt(fleet::growthText(p.growth[2])),
                                  qt(fleet::growthText(p.production[2]))};
        for (int c = 0; c < 8; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }

    const auto count = history.points.size();
    const QString expectedNote =
        anyExpected ? QStringLiteral(" Пунктир: сколько ресурсов ожидается сейчас по шахтам и хранилищам.") : QString();
    if (count == 0)
        m_note->setText(QStringLiteral("Докладов о планете ") + planet + QStringLiteral(" в архиве больше нет."));
    else if (count == 1)
        m_note->setText(QStringLiteral("О планете ") + planet +
                        QStringLiteral(" есть только один доклад: график показывает одну точку, роста ещё не видно.") +
                        expectedNote);
    else
        m_note->setText(QStringLiteral("Докладов о планете ") + planet + QStringLiteral(": ") +
                        QString::number(static_cast<qulonglong>(count)) +
                        QStringLiteral(". Рост в час считается с предыдущего доклада с тем же названием.") +
                        expectedNote);
}

void PlanetHistoryWindow::hoverAt(qint64 msecs)
{
    const int i = fleet::nearestPoint(m_history, reportSeconds(msecs));
    if (i >= 0)
        m_hover->setText(qt(fleet::pointText(m_history.points[static_cast<std::size_t>(i)])));
}

} // namespace talvir::ui
