// talvir-cli: the archive from the command line. Wiring only; each subcommand lives in its own file.
#include "Command.h"

#include <iostream>
#include <exception>
#include <map>
#include <new>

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

int printUsage()
{
    std::cerr << "Использование:\n";
    for (const auto& [name, entry] : registry())
        std::cerr << "  talvir-cli " << entry.usage << "\n";
    return 2;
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
    const auto it = registry().find(argv[1]);
    if (it == registry().end())
        return printUsage();
    // No command ends the program with an uncaught exception: running out of memory on a page within the
    // input limit, or any failure a command did not expect, is a failure with a message.
    try {
        return it->second.run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "Не хватило памяти; команда прервана.\n";
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "Непредвиденная ошибка: " << e.what() << "\n";
    } catch (...) {
        std::cout.flush();
        std::cerr << "Непредвиденная ошибка.\n";
    }
    return 1;
}
