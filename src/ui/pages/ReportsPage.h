#pragma once
// Tab 0 "Доклады": the filter controls, the report list and its paging.
//
// Every change of a filter control rebuilds the query (browse::buildQuery) and turns "Выполнить" (`cmd`)
// green; "Выполнить" runs it, loads the rows with their distance from the own planet chosen in `Combo7`
// and shows the first page; "След"/"Пред" page through the loaded rows without querying again.
//
//   ReportsPage page(session, ports);
//   page.initialise();          // lists filled, "Нет" chosen, calendar and table hidden, paging off
//   page.onUniverseLoaded();    // Combo7 := "[1:150:7] Родина", ...
//   page.resetQuery();          // query text cleared, page layout run
//   // user: Combo2 "Все", press cmd -> Label5 "120", LabelNachalo "1", LabeKonez "51", Nextbtm green
#include "ui/Session.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace talvir::ui {

class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    ReportsPage(Session& session, Ports& ports, QWidget* parent = nullptr);
    ~ReportsPage() override;

    void initialise();       // start-up steps 4, 6, 7 (hide Frame3/Frame6, show frames, fill lists, paging off)
    void onUniverseLoaded(); // refill Combo7 from session.ownPlanets, hide the report table Frame6
    void resetQuery();       // start-up step 9: clear the query text, run the page layout

    // PropertiesChange into this tab: sets Combo3, Combo2, Combo5, Combo6 by index and Text5/Text4, each
    // reacting as if the user had chosen it (so Build runs through the same events).
    void applyDefaults(int timeIndex, const QString& timeAmount, int selectionIndex, const QString& selectionValue,
                       int sortIndex, int directionIndex);

signals:
    void tabsRequested(QList<int> enabled, int front); // CmdTransport -> ({0,1,2,3},2), CmdStatistika -> ({0,1,2,3},3)

private:
    Session& m_session;
    Ports& m_ports;
};

} // namespace talvir::ui
