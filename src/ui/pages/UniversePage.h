// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 7 "Вселенная": the universe selector, the nine own-planet rows, speed and drive levels, the four
// action buttons (add, change, delete, select share one place; the menu "Вселенная" picks which one shows)
// and the welcome text box.
//
// Named controls carry their names as objectName: Text24 (number box), Combo8 (selector), Text26 (speed),
// Check1 ("Новая вселенная"). Unnamed controls get descriptive names: the grid boxes "gridGalaxy1".."gridGalaxy9",
// "gridSystem1".., "gridPlanet1".., "gridName1".."gridName9"; the level boxes "jetDriveLevel" ("Реактивный"),
// "impulseDriveLevel" ("Импульстный"), "hyperspaceDriveLevel" ("Гипер"); the buttons "addUniverseButton",
// "changeUniverseButton", "deleteUniverseButton", "selectUniverseButton"; the frame "Номер вселенной"
// "numberFrame" (one size in every mode); the welcome text box "welcomeText".
//
// The session follows the tab: universeNumber is the selector's text, universe the loaded entry (speed and
// levels as loaded; box edits count once "Изменить настройки вселенной" stores them), ownPlanets every stored
// own planet of it (the grid shows the first 9), redesign the check box at every toggle. With no universe
// stored, the change, delete and select buttons do nothing.
//
//   UniversePage page(session, ports);
//   page.fillWelcomeText();           // the welcome text in its box "welcomeText"
//   page.uniLoad();                   // Combo8 := "1", "3"; universe 1 loaded, universeLoaded() emitted
//   page.enterMode(UniversePage::Mode::Add);   // tabsRequested({7}, 7), add button shown
//   // user types Text24 "5", row 5 "1" "11" "8" "Колония", presses add ->
//   //   "Новая вселенная добавлена, и [ 1 ] планет."
#include "ui/Session.h"
#include "universe/UniverseRules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QLayout;

namespace talvir::ui {

class UniversePage : public QWidget
{
    Q_OBJECT
  public:
    enum class Mode { Add, Change, Delete, Select };

    UniversePage(Session& session, Ports& ports, QWidget* parent = nullptr);
    ~UniversePage() override;

    void fillWelcomeText();    // start-up step 1
    void uniLoad();            // UniLoad (start-up step 5; also after add/change/delete)
    void enterMode(Mode mode); // the four items of the menu "Вселенная"
    // The universe `number` chosen in the selector and "Выбрать вселенную" pressed, as the user would; false,
    // with nothing changed, when the archive has no such universe.
    bool chooseAndSelect(const QString& number);

  signals:
    void tabsRequested(QList<int> enabled, int front); // MainWindow applies it (enables exactly those tabs, fronts one)
    void universeLoaded(); // "Load the chosen universe" ran: session.universeNumber/universe/ownPlanets are new
    void universeSelected(); // "Выбрать вселенную" pressed (after tabsRequested({0,1,2,3},0)); session.marks loaded

  private:
    struct Controls;
    // One builder per frame: each makes the frame's controls into m_ui and lays them out.
    QWidget* buildNumberFrame();   // "Номер вселенной": Text24 and Combo8 on one place, the select button
    QWidget* buildSettingsFrame(); // "Настройки вселенной": Text26, Check1
    QWidget* buildPlanetsFrame();  // "Планеты игрока": the nine grid rows
    QWidget* buildDrivesFrame();   // "Технологии двигателей игрока": the three levels
    QLayout* buildActionButtons(); // add, change and delete on one spot

    void loadChosen(); // the selector's entry with its own planets into the tab and the session
    void clearBoxes(); // the grid, the speed box and the level boxes, emptied
    void showMode(bool numberBox, const QWidget* button);
    void insertUniverse(); // UniInsert
    void updateUniverse(); // UniUpdate
    void deleteUniverse(); // unidelete
    void selectUniverse(); // "Выбрать вселенную"
    universe::UniverseForm readForm() const;
    void showForm(const universe::UniverseForm& form);

    Session& m_session;
    Ports& m_ports;
    std::unique_ptr<Controls> m_ui;
};

} // namespace talvir::ui
