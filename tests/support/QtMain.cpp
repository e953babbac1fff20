// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests run the real widgets headless: one QApplication for the whole test binary. The remembered
// choices (ui/Preferences) live in a temporary folder of this run and are cleared before every test, so no
// test sees what another one, or the user at this computer, left there.
#include "ui/Preferences.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ForgetPreferences : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { talvir::ui::openPreferences()->clear(); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetPreferences);
    return RUN_ALL_TESTS();
}
