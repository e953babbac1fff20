// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli mark: the mark dialog from the command line. The universe's marks are loaded first, as opening
// the dialog does (a universe without any mark row gets the default row "--" for the next load); then a mark
// is given to a player as "Выбрать метку" / "Добавить новую метку" do, a mark is deleted as "Удалить метку"
// does, or the dialog's list is written, one mark a line in its order.
//
//   talvir-cli mark --db zartadb.mdb --uni 3 --player "О'Нил" --set фарм   exit 0, "Новая метка добавлена."
//   talvir-cli mark --db zartadb.mdb --uni 3 --delete фарм                 exit 0, "Метка удалена."
//   talvir-cli mark --db zartadb.mdb --uni 3 --list                        "цель", "--"
//   talvir-cli mark --db zartadb.mdb --uni 3 --delete фарм   (again)       "Метка не найдена." on stderr, exit 1
//   an archive that refuses the write: "Не удалось добавить метку." on stderr, exit 1, nothing changed
//   --server ADDRESS: the marks of the alliance archive (never of --db); a login that may only read lists "--"
//                    for a universe without marks and writes nothing, and its --set or --delete says
//                    "Нет прав на это действие в архиве альянса." (exit 1)
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "common/Numbers.h"
#include "storage/Database.h"
#include "universe/MarkEditor.h"

#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "mark";

struct Options
{
    std::string database;
    std::string universe;
    std::optional<std::string> player, set, remove;
    std::optional<std::string> server;
    bool list = false;
};

// Reads "--name value" and "--name=value" (a value may be empty, or "--", the mark for none); false on
// anything unknown, repeated or incomplete, and unless exactly one of --set (with --player), --delete and
// --list is given.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"list"});
    if (!given)
        return false;
    options.list = given->takeFlag("list");
    const auto database = given->take("db");
    const auto universe = given->take("uni");
    options.player = given->take("player");
    options.set = given->take("set");
    options.remove = given->take("delete");
    options.server = given->take("server");
    if (options.server && options.server->empty())
        return false;
    if (!database || database->empty() || !universe || !isUniverseNumber(*universe) || !given->empty())
        return false;
    options.database = *database;
    options.universe = *universe;
    const int actions = (options.set ? 1 : 0) + (options.remove ? 1 : 0) + (options.list ? 1 : 0);
    return actions == 1 && options.player.has_value() == options.set.has_value();
}

int runMark(const std::vector<std::string>& args)
{
    Options options;
    if (!readOptions(args, options))
        return usageError(kName);
    storage::ArchiveLock lock;
    if (const int refused = openCommandArchive(options.database, storage::ArchiveNeed::CreateMissing, lock))
        return refused;

    const auto archive = CommandArchive::open(options.database, options.server);
    if (!archive)
        return 1;
    const universe::MarkEditor editor(archive->marks());
    // A run starts with no pairs loaded, as the program does: the default row is appended, never rewritten.
    const universe::MarkLoad load = editor.load(options.universe, {}, options.player.value_or(""));
    if (load.unreadable) {
        std::cerr << "Не удалось прочитать метки.\n";
        return 1;
    }

    if (options.list) {
        for (const auto& mark : load.items)
            std::cout << escapeField(mark) << "\n";
        return outputWritten() ? 0 : 1;
    }
    const universe::Outcome outcome = options.set
                                          ? editor.give(options.universe, *options.player, *options.set, load.marks)
                                          : editor.remove(options.universe, *options.remove);
    if (outcome.kind != universe::Outcome::Kind::Done) {
        std::cerr << outcome.text << "\n";
        return 1;
    }
    std::cout << outcome.text << "\n";
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName, "mark --db PATH --uni N (--player NICK --set MARK | --delete MARK | --list) [--server ADDRESS]", runMark};

} // namespace

} // namespace talvir::cli
