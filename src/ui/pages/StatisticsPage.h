// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 3 "Статистика": the detail view of one report, filled from a fleet::ReportDetail (`Peredacha`); the
// page only copies its texts and frame visibilities onto the widgets.
//
// Frames (QGroupBox, titled as the user sees them): `FrameGeneral` "Общие данные" (the nine cells, the debris
// grid and the report text box), `FrameResources` "Ресурсы" (resources on the planet and the production grid),
// `FrameFleet` "Флот", `FrameDefence` "Оборона", `FrameBuildings` "Постройки", `FrameResearch` "Исследования".
// Object names of the value cells (QLabel):
//   - `Label52_<k>`, k = 7..70: the value of field k + 3 (so Label52_7 metal, Label52_53 and Label52_54 the
//     full fleet and defence costs of "Общие данные");
//   - `LabelDate`, `LabelType`, `LabelCoordinates`, `LabelDistance`, `LabelName`, `LabelNickname`, `LabelMark`:
//     the other seven cells of "Общие данные";
//   - `LabelAdded` under them: "Добавил: login, DD.MM.YYYY HH:MM:SS" for a report of the alliance archive, hidden
//     for a report of the local archive;
//   - `Debris_<r>_<c>`: debris row r (0 "Флот", 1 "Оборона (ОВО)"), column c (0 metal, 1 crystal, 2 total);
//   - `Production_<r>_<c>`: production row r (0 metal, 1 crystal, 2 deuterium), column c (1, 12, 24 hours).
// The report text box is `ClipTextBox`; under it "История планеты" (`historyButton`, usable once a report is
// shown) asks for the window of the planet's history (historyRequested). Everything sits in a scroll area, so
// the tab stays usable at 1024x600.
//
//   StatisticsPage page;
//   page.show(fleet::fillReportDetail(row, own, drives, "1"));   // Label52_38 "10" (metal mine), Production_0_0 "798"
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "fleet/ReportDetail.h"
#endif

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace talvir::ui {

class ClipTextBox;

class StatisticsPage : public QWidget
{
    Q_OBJECT
  public:
    explicit StatisticsPage(QWidget* parent = nullptr);
    ~StatisticsPage() override;

    // Overwrites every cell, frame visibility, grid and the report text box with the detail of one report; `added`
    // is its line "Добавил: …" (empty: no such line).
    void show(const fleet::ReportDetail& detail, const std::string& added = {});
    using QWidget::show;

  signals:
    void historyRequested(); // "История планеты" for the report shown

  private:
    void build();
    // One builder per frame: each makes the frame's cells and lays them out.
    QWidget* buildGeneralFrame(QWidget* parent);
    QWidget* buildResourcesFrame(QWidget* parent);
    QWidget* buildSectionFrame(std::size_t section, QWidget* parent);
    QLabel* fieldCell(int field, QWidget* parent); // the value cell of a report field, kept in m_values

    std::array<QLabel*, 7> m_general{};                 // date .. mark; the costs are value cells 53, 54
    std::array<QLabel*, fleet::kValueCount> m_values{}; // Label52_7 .. Label52_70
    std::array<QGroupBox*, 4> m_sections{};             // fleet, defence, buildings, research
    std::array<std::array<QLabel*, 3>, 2> m_debris{};
    std::array<std::array<QLabel*, 3>, 3> m_production{};
    QLabel* m_added = nullptr;
    ClipTextBox* m_clip = nullptr;
    QPushButton* m_history = nullptr;
};

} // namespace talvir::ui
