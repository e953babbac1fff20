// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter frame `Frame1` of the reports tab: the selection, time, filter, sort and own-planet lists,
// the two amount boxes, the control frame "Управление" with "Выполнить"/"Пред"/"След" and the counters,
// and the query description `Label7` under "Запрос на выборку:". It only builds and lays out the controls;
// ReportsPage wires them. Unnamed frames and captions carry descriptive objectNames (selectionFrame,
// timeFrame, filterFrame, sortFrame, positionFrame, controlFrame, universeCaption).
//
//   ReportFilters f;  f.selection->currentText() == "";  f.resultCount->text() == "0";
//   f.runButton->text() == "Выполнить";  f.runButton->objectName() == "cmd"
#include <QFrame>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvir::ui {

class ReportFilters : public QFrame
{
    Q_OBJECT
  public:
    explicit ReportFilters(QWidget* parent = nullptr);

    // The clean-up frame goes at the end of the description row, where the row has room to spare: the row
    // of filter frames above is as wide as the window allows already.
    void placeCleanupPanel(QWidget* panel);

    // The controls by their roles, each with its objectName on the tab (ObjectNames.h); owned by this frame.
    QLabel* universeCaption = nullptr;     // "<number> Вселенная"
    QComboBox* selection = nullptr;        // Combo2, "Выборка 1": selection mode
    QLineEdit* selectionAmount = nullptr;  // Text4, "Выборка 1": selection amount
    QComboBox* timeWindow = nullptr;       // Combo3, "За последние": time mode
    QLineEdit* timeAmount = nullptr;       // Text5, "За последние": time amount
    QPushButton* calendarButton = nullptr; // Command9, "...": the calendar
    QComboBox* filterKind = nullptr;       // Combo4, "Выборка 2": filter kind
    QComboBox* filterValue = nullptr;      // Combo1, "Выборка 2": filter value
    QComboBox* sortKey = nullptr;          // Combo5, "Сортировка по": key
    QComboBox* sortDirection = nullptr;    // Combo6, "Сортировка по": direction
    QComboBox* ownPlanet = nullptr;        // Combo7, "Позиция": own planet
    QCheckBox* latestOnly = nullptr;       // "Только последние": the newest report of each planet
    QCheckBox* atArrival = nullptr;        // "К прилёту": the loot of the resources expected on arrival
    QPushButton* runButton = nullptr;      // cmd, "Выполнить"
    QPushButton* nextButton = nullptr;     // Nextbtm, "След"
    QPushButton* previousButton = nullptr; // Lastbtm, "Пред"
    QLabel* firstShown = nullptr;          // LabelNachalo: first shown row
    QLabel* lastShown = nullptr;           // LabeKonez: last shown row
    QLabel* resultCount = nullptr;         // Label5: row count
    QLabel* description = nullptr;         // Label7: query description
    QList<QWidget*> frames;                // the frames start-up shows

  private:
    // One builder per frame: each makes the frame's controls and lays them out.
    QWidget* buildSelectionFrame();
    QWidget* buildTimeFrame();
    QWidget* buildFilterFrame();
    QWidget* buildSortFrame();
    QWidget* buildPositionFrame();
    QWidget* buildControlFrame();

    QHBoxLayout* m_descriptionRow = nullptr;
};

} // namespace talvir::ui
