// talvir: the desktop program. Wiring only: the database file, the desktop ports, the splash window and
// then the main window.
#include "storage/Database.h"
#include "ui/MainWindow.h"
#include "ui/QtTranslations.h"
#include "ui/SplashWindow.h"
#include "ui/ports/QtPorts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <filesystem>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Талвир"));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));
    // The standard buttons of the questions read "OK" and "Отмена", not "Cancel".
    talvir::ui::loadQtTranslations(app);

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("db"), QStringLiteral("Файл базы данных."),
                                            QStringLiteral("PATH"));
    options.addOption(databaseOption);
    options.process(app);

    const std::filesystem::path database =
        options.isSet(databaseOption)
            ? std::filesystem::path(QFile::encodeName(options.value(databaseOption)).toStdString())
            : talvir::storage::defaultDatabasePath(QFile::encodeName(QApplication::applicationDirPath()).toStdString());

    talvir::ui::QtPrompter prompter;
    talvir::ui::QtClipboard clipboard;
    talvir::ui::SystemClock clock;
    const talvir::ui::Ports ports{prompter, clipboard, clock};

    const auto check = talvir::storage::prepareDatabase(database);
    if (!check.ok) {
        prompter.inform(QString::fromStdString(check.message), talvir::ui::kWarningTitle);
        return 1;
    }

    talvir::ui::SplashWindow splash;
    std::unique_ptr<talvir::ui::MainWindow> window;
    QObject::connect(&splash, &talvir::ui::SplashWindow::timeUp, [&] {
        window = std::make_unique<talvir::ui::MainWindow>(database, ports);
        window->show();
        splash.close();
    });
    splash.start();
    return QApplication::exec();
}
