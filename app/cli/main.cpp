// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli: the archive from the command line. Wiring only; each subcommand lives in its own file.
// "--help" and "--version" are answered here for the tool and, as the first argument after its name, for
// every registered command, so a command needs no code of its own for them.
#include "Command.h"
#include "Output.h"
#include "storage/ArchiveLocation.h"

#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <ostream>

namespace talvir::cli {

namespace {
struct Entry
{
    std::string usage;
    CommandFn run;
};
std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> commands;
    return commands;
}

void writeUsage(std::ostream& out)
{
    out << "Использование:\n";
    for (const auto& [name, entry] : registry())
        out << "  talvir-cli " << entry.usage << "\n";
    out << "  talvir-cli COMMAND --help\n"
           "  talvir-cli --help | --version\n";
}

int printUsage()
{
    writeUsage(std::cerr);
    return 2;
}

bool isHelp(const std::string& arg)
{
    return arg == "--help" || arg == "-h";
}

// Asked-for text goes to standard output with exit 0, unlike the usage of a wrong call.
int printHelp()
{
    writeUsage(std::cout);
    std::cout << "\nКоманды с --db PATH работают с указанным файлом. Программа talvir без --db берёт архив рядом "
                 "с собой, если он там есть, иначе из папки данных пользователя.\n"
                 "С --server ADDRESS команды import, query, detail, history, mark и clean берут доклады и метки из "
                 "архива альянса на сервере "
                 "и пишут их туда, а не в файл --db (из него берутся только вселенные); push отправляет туда доклады "
                 "файла --db.\n"
              << storage::describeArchive(storage::locateArchive()) << "\n";
    return outputWritten() ? 0 : 1;
}

int printVersion()
{
    std::cout << "talvir-cli " << TALVIR_VERSION << "\n";
    return outputWritten() ? 0 : 1;
}
} // namespace

Registration::Registration(std::string name, std::string usage, CommandFn run)
{
    registry()[std::move(name)] = Entry{std::move(usage), std::move(run)};
}

int usageError(const std::string& name)
{
    const auto it = registry().find(name);
    if (it == registry().end())
        return printUsage();
    std::cerr << "Использование: talvir-cli " << it->second.usage << "\n";
    return 2;
}

} // namespace talvir::cli

int main(int argc, char** argv)
{
    using namespace talvir::cli;
    if (argc < 2)
        return printUsage();
    const std::string first = argv[1];
    if (isHelp(first))
        return argc == 2 ? printHelp() : printUsage();
    if (first == "--version")
        return argc == 2 ? printVersion() : printUsage();
    const auto it = registry().find(first);
    if (it == registry().end())
        return printUsage();
    if (argc > 2 && isHelp(argv[2])) {
        std::cout << "Использование: talvir-cli " << it->second.usage << "\n";
        return outputWritten() ? 0 : 1;
    }
    // No command ends the program with an uncaught exception: running out of memory on a page within the
    // input limit, or any failure a command did not expect, is a failure with a message.
    try {
        return it->second.run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "Не хватило памяти; команда прервана.\n";
        logFailure(first, "out of memory");
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "Непредвиденная ошибка: " << e.what() << "\n";
        logFailure(first, e.what());
    } catch (...) {
        std::cout.flush();
        std::cerr << "Непредвиденная ошибка.\n";
        logFailure(first, "an exception without a message");
    }
    return 1;
}
