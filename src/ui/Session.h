// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's state that several tabs share, owned by the main window and handed to each page by reference.
// The universe page keeps the universe part current (the selector's text, the redesign check box as it is
// now, the own planets); the other pages only read it.
//
//   session.universeNumber == "3"; session.ownPlanets[0].galaxy == "1"; session.redesign == false
#include "intake/ReportRecord.h"
#include "storage/ServerConnection.h"
#include "storage/UniverseStore.h"
#include "ui/ports/Ports.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace talvir::ui {

struct Ports
{
    Prompter& prompter;
    ClipboardPort& clipboard;
    ClockPort& clock;
    FileChooser* files = nullptr; // the save and open dialogs; nullptr where no file may be chosen
};

struct Session
{
    std::filesystem::path database;
    // The alliance archive while the window is connected to one (it then holds the reports and marks), else
    // null: the local archive holds everything.
    std::shared_ptr<storage::ServerConnection> server;

    // Selected universe: the text of the universe selector (Combo8), the values shown on the universe tab.
    QString universeNumber;
    storage::UniverseRow universe;                 // speed and drive levels as stored (boxes count once saved)
    bool redesign = false;                         // the check box "Новая вселенная" right now
    std::vector<storage::OwnPlanetRow> ownPlanets; // OwnPlanets, item k of the list "Планета"

    intake::MarkList marks;      // MarkList of the selected universe
    std::int16_t hourOffset = 0; // HourOffset: server time minus local time, hours
    intake::ReportBatch batch;   // parsed, not yet stored reports
};

} // namespace talvir::ui
