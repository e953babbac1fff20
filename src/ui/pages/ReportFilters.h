#pragma once
// The filter frame `Frame1` of the reports tab: the selection, time, filter, sort and own-planet lists,
// the two amount boxes, the control frame "Управление" with "Выполнить"/"Пред"/"След" and the counters,
// and the query description `Label7` under "Запрос на выборку:". It only builds and lays out the controls;
// ReportsPage wires them. Unnamed frames and captions carry descriptive objectNames (selectionFrame,
// timeFrame, filterFrame, sortFrame, positionFrame, controlFrame, universeCaption).
//
//   ReportFilters f;  f.combo2->currentText() == "";  f.label5->text() == "0";  f.cmd->text() == "Выполнить"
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

    // The controls, by their names on the tab; owned by this frame.
    QLabel* universeCaption = nullptr; // "<number> Вселенная"
    QComboBox* combo2 = nullptr;       // "Выборка 1": selection mode
    QLineEdit* text4 = nullptr;        // "Выборка 1": selection amount
    QComboBox* combo3 = nullptr;       // "За последние": time mode
    QLineEdit* text5 = nullptr;        // "За последние": time amount
    QPushButton* command9 = nullptr;   // "...": the calendar
    QComboBox* combo4 = nullptr;       // "Выборка 2": filter kind
    QComboBox* combo1 = nullptr;       // "Выборка 2": filter value
    QComboBox* combo5 = nullptr;       // "Сортировка по": key
    QComboBox* combo6 = nullptr;       // "Сортировка по": direction
    QComboBox* combo7 = nullptr;       // "Позиция": own planet
    QCheckBox* latestOnly = nullptr;   // "Только последние": the newest report of each planet
    QPushButton* cmd = nullptr;        // "Выполнить"
    QPushButton* nextButton = nullptr; // "След" (Nextbtm)
    QPushButton* lastButton = nullptr; // "Пред" (Lastbtm)
    QLabel* labelNachalo = nullptr;    // first shown row
    QLabel* labeKonez = nullptr;       // last shown row
    QLabel* label5 = nullptr;          // row count
    QLabel* label7 = nullptr;          // query description
    QList<QWidget*> frames;            // the frames start-up shows

private:
    QHBoxLayout* m_descriptionRow = nullptr;
};

} // namespace talvir::ui
