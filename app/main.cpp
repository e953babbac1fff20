// SPDX-License-Identifier: GPL-3.0-or-later
// talvir: the desktop program. Wiring only: the options, the archive file, the desktop ports, the splash
// window and then the main window.
//
// The archive is the --db file, else zartadb.mdb beside the program when one is there (the portable way),
// else $XDG_DATA_HOME/talvir/zartadb.mdb (storage::chooseArchivePath); it is held shared for the program's
// life (storage::openArchive), so that no compaction moves it meanwhile. TALVIR_EXIT_AFTER_START=1 ends the
// program as soon as the main window has started, with its messages on standard error instead of in message
// boxes: the package test starts the installed program that way.
#include "storage/ArchiveLocation.h"
#include "storage/ArchiveLock.h"
#include "storage/Database.h"
#include "ui/ArchiveWait.h"
#include "ui/MainWindow.h"
#include "ui/OldArchive.h"
#include "ui/QtTranslations.h"
#include "ui/SplashWindow.h"
#include "ui/ports/QtPorts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// --help and --version only print: they need no display, so they run without the windowing system.
bool onlyPrints(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"--help", "-h", "--help-all", "-?", "--version", "-v"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

// For a start without anyone at the screen: each message on a line of standard error, every question
// answered Cancel, so nothing waits for a click.
class ConsolePrompter : public talvir::ui::Prompter
{
  public:
    void inform(const QString& text, const QString& title) override
    {
        std::cerr << (title.isEmpty() ? QString() : title + QStringLiteral(": ")).toStdString() << text.toStdString()
                  << "\n";
    }
    talvir::ui::Answer ask(const QString& text, const QString& title) override
    {
        inform(text, title);
        return talvir::ui::Answer::Cancel;
    }
};

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    if (onlyPrints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Талвир"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVIR_VERSION));
    const auto app = makeApplication(argc, argv);

    // The toolkit's standard buttons ("OK" and "Отмена", not "Cancel"), dialogs and option help speak Russian
    // like the rest of the program.
    talvir::ui::loadQtTranslations(*app);

    const talvir::storage::ArchiveChoice choice = talvir::storage::locateArchive();
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Хранение и обработка шпионских докладов.\n") +
                                      QString::fromStdString(talvir::storage::describeArchive(choice)));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("db"), QStringLiteral("Файл базы данных вместо архива по умолчанию."), QStringLiteral("PATH"));
    options.addOption(databaseOption);
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("Подключиться при запуске к архиву альянса по этому адресу (URI или ключ=значение libpq)."),
        QStringLiteral("ADDRESS"));
    options.addOption(serverOption);
    options.process(*app);
    if (!qobject_cast<QApplication*>(app.get())) {
        // A value that read like --help or --version (--db -v) brought no windowing system up.
        std::cerr << "Неверные параметры: " << QCoreApplication::arguments().join(u' ').toStdString() << "\n";
        return 2;
    }

    QGuiApplication::setDesktopFileName(QStringLiteral("org.talvir.talvir"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("talvir")));

    const bool exitAfterStart = qEnvironmentVariableIsSet("TALVIR_EXIT_AFTER_START");
    talvir::ui::QtPrompter boxes;
    ConsolePrompter console;
    talvir::ui::Prompter& prompter = exitAfterStart ? static_cast<talvir::ui::Prompter&>(console) : boxes;
    talvir::ui::QtClipboard clipboard;
    talvir::ui::SystemClock clock;
    talvir::ui::QtFileChooser files;
    const talvir::ui::Ports ports{prompter, clipboard, clock, &files};

    // An old archive in the Access (Jet) format where the archive should be: the question to carry it over.
    // "Отмена" leaves it, and the check below says that this version cannot read it.
    const std::filesystem::path wanted =
        options.isSet(databaseOption)
            ? std::filesystem::path(QFile::encodeName(options.value(databaseOption)).toStdString())
            : choice.file;
    if (talvir::ui::offerStartConversion(wanted, prompter) == talvir::ui::StartConversion::Failed)
        return 1;

    // The archive is held shared from here to the end of the program (a compaction waits for it); a
    // compaction that holds it now is waited for with a status window.
    std::filesystem::path database;
    talvir::storage::ArchiveOpening opening;
    {
        talvir::ui::ArchiveWait wait;
        if (options.isSet(databaseOption)) {
            database = wanted;
            opening = talvir::storage::openArchive(database, talvir::storage::ArchiveNeed::CreateMissing, wait.hook());
        } else {
            database = choice.file;
            opening = talvir::storage::openChosenArchive(choice, wait.hook());
        }
    }
    if (!opening.check.ok) {
        prompter.inform(QString::fromStdString(opening.check.message), talvir::ui::kWarningTitle);
        return 1;
    }

    talvir::ui::SplashWindow splash;
    std::unique_ptr<talvir::ui::MainWindow> window;
    QObject::connect(&splash, &talvir::ui::SplashWindow::timeUp, [&] {
        window = std::make_unique<talvir::ui::MainWindow>(database, ports);
        window->holdArchiveLock(std::move(opening.lock));
        if (options.isSet(serverOption))
            window->connectAlliance(options.value(serverOption));
        window->show();
        splash.close();
        if (exitAfterStart)
            QTimer::singleShot(0, app.get(), &QCoreApplication::quit);
    });
    splash.start();
    return QCoreApplication::exec();
}
