// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Preferences.h"

namespace talvir::ui {

std::unique_ptr<QSettings> openPreferences()
{
    // An INI file in every system's user scope, named in Latin letters whatever the program's display name.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("talvir"),
                                       QStringLiteral("talvir"));
}

} // namespace talvir::ui
