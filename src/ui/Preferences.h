// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's remembered choices (its size and place, the last universe and own planet of an archive, the
// list's shown columns, full numbers), kept per user in the configuration folder, never in the archive,
// which may be copied or shared: $XDG_CONFIG_HOME/talvir/talvir.ini, ~/.config/talvir/talvir.ini when
// XDG_CONFIG_HOME is unset. talvir-cli never reads or writes them.
//
//   auto prefs = openPreferences();
//   prefs->setValue("window/geometry", saveGeometry());   // kept at once for the next start
//   prefs->value("list/fullNumbers", false).toBool();
//
// Window tests point the user scope at a temporary folder of their own and clear it before every test
// (tests/support/QtMain.cpp), so each starts with nothing remembered.
#include <QSettings>

#include <memory>

namespace talvir::ui {

std::unique_ptr<QSettings> openPreferences();

} // namespace talvir::ui
