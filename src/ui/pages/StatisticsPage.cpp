// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/StatisticsPage.h"

#include "ui/pages/ClipTextBox.h"
#include "ui/pages/ObjectNames.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string_view>

namespace talvir::ui {

namespace {

constexpr int kValueWidth = 72;

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* caption(std::string_view text, QWidget* parent)
{
    return new QLabel(qt(text), parent);
}

QLabel* heading(std::string_view text, QWidget* parent)
{
    auto* label = new QLabel(qt(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A value cell: sunken, wide enough for a large number, its text selectable.
QLabel* valueCell(const QString& name, QWidget* parent)
{
    auto* cell = new QLabel(parent);
    cell->setObjectName(name);
    cell->setFrameShape(QFrame::Panel);
    cell->setFrameShadow(QFrame::Sunken);
    cell->setMinimumWidth(kValueWidth);
    cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return cell;
}

QGroupBox* frame(const char* name, std::string_view title, QWidget* parent)
{
    auto* box = new QGroupBox(qt(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A grid of cells named `<prefix>_<row>_<column>` under its column captions, each row after its caption.
template <std::size_t Rows, std::size_t Columns>
void addGrid(QGridLayout* layout, int top, const char* prefix, const std::array<std::string_view, Rows>& rows,
             const std::array<std::string_view, Columns>& columns,
             std::array<std::array<QLabel*, Columns>, Rows>& cells, QWidget* parent)
{
    for (std::size_t c = 0; c < Columns; ++c)
        layout->addWidget(caption(columns[c], parent), top, static_cast<int>(c) + 1);
    for (std::size_t r = 0; r < Rows; ++r) {
        const int y = top + 1 + static_cast<int>(r);
        layout->addWidget(caption(rows[r], parent), y, 0);
        for (std::size_t c = 0; c < Columns; ++c) {
            cells[r][c] = valueCell(QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(prefix)).arg(r).arg(c), parent);
            layout->addWidget(cells[r][c], y, static_cast<int>(c) + 1);
        }
    }
}

} // namespace

StatisticsPage::StatisticsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatisticsPage"));
    build();
}

StatisticsPage::~StatisticsPage() = default;

void StatisticsPage::build()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("StatisticsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Three columns of frames stacked from the top, so a hidden section frame leaves no hole and the tab fits
    // the width of a 1024-pixel screen: "Общие данные" | "Ресурсы", "Флот", "Оборона" | "Постройки",
    // "Исследования".
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    std::array<QVBoxLayout*, 3> column{};
    for (QVBoxLayout*& c : column) {
        c = new QVBoxLayout;
        columns->addLayout(c, 1);
    }
    scroll->setWidget(content);

    column[0]->addWidget(buildGeneralFrame(content));
    column[1]->addWidget(buildResourcesFrame(content));
    // The four section frames under it and in the third column.
    for (std::size_t s = 0; s < m_sections.size(); ++s)
        column[s < 2 ? 1 : 2]->addWidget(buildSectionFrame(s, content));
    for (QVBoxLayout* c : column)
        c->addStretch(1);
}

QLabel* StatisticsPage::fieldCell(int field, QWidget* parent)
{
    QLabel*& cell = m_values[static_cast<std::size_t>(field - fleet::kFirstValueField)];
    cell = valueCell(objectName::detailValue(field - 3), parent);
    return cell;
}

// "Общие данные": the nine cells, the debris grid and the report text box below them.
QWidget* StatisticsPage::buildGeneralFrame(QWidget* parent)
{
    QGroupBox* general = frame("FrameGeneral", fleet::kDetailFrames[0].title, parent);
    auto* g = new QGridLayout(general);
    static const char* const kGeneralNames[] = {"LabelDate", "LabelType",     "LabelCoordinates", "LabelDistance",
                                                "LabelName", "LabelNickname", "LabelMark"};
    for (int i = 0; i < 9; ++i) {
        g->addWidget(caption(fleet::kGeneralCaptions[static_cast<std::size_t>(i)], general), i, 0);
        QLabel* cell = nullptr;
        if (i < 7) {
            cell = valueCell(QString::fromLatin1(kGeneralNames[i]), general);
            m_general[static_cast<std::size_t>(i)] = cell;
        } else {
            cell = fieldCell(i == 7 ? 56 : 57, general);
        }
        // Room for the date and the largest costs.
        cell->setMinimumWidth(cell->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 8);
        g->addWidget(cell, i, 1);
    }
    // Who added a report of the alliance archive, and when.
    m_added = new QLabel(general);
    m_added->setObjectName(QStringLiteral("LabelAdded"));
    m_added->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_added->setVisible(false);
    g->addWidget(m_added, 9, 0, 1, 2);
    auto* debris = new QGridLayout;
    debris->addWidget(heading(fleet::kDebrisTitle, general), 0, 0, 1, 4);
    addGrid(debris, 1, "Debris", fleet::kDebrisRows, fleet::kDebrisColumns, m_debris, general);
    g->addLayout(debris, 10, 0, 1, 2);
    auto* clipCaption = caption(fleet::kClipCaption, general);
    clipCaption->setWordWrap(true);
    g->addWidget(clipCaption, 11, 0, 1, 2);
    m_clip = new ClipTextBox(general);
    m_clip->setMinimumHeight(120);
    g->addWidget(m_clip, 12, 0, 1, 2);
    g->setRowStretch(12, 1);
    m_history = new QPushButton(QStringLiteral("История планеты"), general);
    m_history->setObjectName(QStringLiteral("historyButton"));
    m_history->setToolTip(QStringLiteral("Все доклады об этой планете: ресурсы, флот и оборона по датам"));
    m_history->setEnabled(false); // until a report is shown
    connect(m_history, &QPushButton::clicked, this, &StatisticsPage::historyRequested);
    g->addWidget(m_history, 13, 0, 1, 2, Qt::AlignLeft);
    return general;
}

// "Ресурсы": what lies on the planet and what its mines produce.
QWidget* StatisticsPage::buildResourcesFrame(QWidget* parent)
{
    QGroupBox* resources = frame("FrameResources", fleet::kDetailFrames[1].title, parent);
    auto* r = new QGridLayout(resources);
    r->addWidget(heading(fleet::kResourcesTitle, resources), 0, 0, 1, 4);
    for (int field = 10; field <= 13; ++field) {
        const int y = field - 9;
        r->addWidget(caption(fleet::fieldCaption(field), resources), y, 0);
        r->addWidget(fieldCell(field, resources), y, 1, 1, 3);
    }
    r->addWidget(heading(fleet::kProductionTitle, resources), 5, 0, 1, 4);
    addGrid(r, 6, "Production", fleet::kProductionRows, fleet::kProductionColumns, m_production, resources);
    return resources;
}

// Section `s` (fleet, defence, buildings, research): one cell per field under its caption.
QWidget* StatisticsPage::buildSectionFrame(std::size_t s, QWidget* parent)
{
    static const char* const kSectionNames[] = {"FrameFleet", "FrameDefence", "FrameBuildings", "FrameResearch"};
    const fleet::DetailFrame& f = fleet::kDetailFrames[s + 2];
    QGroupBox* box = frame(kSectionNames[s], f.title, parent);
    auto* layout = new QGridLayout(box);
    for (int field = f.firstField; field <= f.lastField; ++field) {
        const int y = field - f.firstField;
        layout->addWidget(caption(fleet::fieldCaption(field), box), y, 0);
        layout->addWidget(fieldCell(field, box), y, 1);
    }
    m_sections[s] = box;
    return box;
}

void StatisticsPage::show(const fleet::ReportDetail& detail, const std::string& added)
{
    m_added->setText(qt(added));
    m_added->setVisible(!added.empty());
    for (std::size_t i = 0; i < m_general.size(); ++i)
        m_general[i]->setText(qt(detail.general[i]));
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(qt(detail.values[i]));
    // A frame whose section the report lacks is hidden; the next report may show it again.
    // A section from an older report says so in its caption.
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        m_sections[s]->setVisible(detail.sections[s]);
        m_sections[s]->setTitle(qt(fleet::sectionCaption(s, detail)));
    }
    for (std::size_t row = 0; row < m_debris.size(); ++row)
        for (std::size_t c = 0; c < 3; ++c)
            m_debris[row][c]->setText(qt(detail.debris[row][c]));
    for (std::size_t row = 0; row < m_production.size(); ++row)
        for (std::size_t c = 0; c < 3; ++c)
            m_production[row][c]->setText(qt(detail.production[row][c]));
    m_clip->setPlainText(qt(detail.simText));
    m_history->setEnabled(true);
}

} // namespace talvir::ui
