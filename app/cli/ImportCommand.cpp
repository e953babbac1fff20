// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli import: parses a message page as the intake page does, with the universe's marks from the
// archive, and stores the batch in one transaction, as "Добавить все в базу данных" does: reports the archive
// holds already are left out and counted on a second line.
//
//   talvir-cli import --db zartadb.mdb --uni 3 page.txt     exit 0, "Новые докдады добавлены [ 5 ]"
//   the same page again                                      "Новые докдады добавлены [ 0 ]", "Уже были в базе: 5"
//   a page the parser cannot read, or a value the archive refuses: exit 1, nothing stored
//   a page of more than 32767 reports: exit 1 after "Не удалось обработать доклад." and the reason
//   a page beyond 256 MB, or an archive that is not the program's: exit 2, nothing read or changed
//   --complete-only: a page cut off in its 4th report stores the 3 before it,
//                    "Не сохранено неполных докладов: 1" (exit 0; the parse failure still on standard error);
//                    so does a page whose 4th report holds a number beyond 64 bits
//                    ("Доклад 4: число вне допустимого диапазона в поле «Металл»." in the log)
//   --server ADDRESS: the marks come from and the reports go to the alliance archive, never into --db;
//                    a commit the server did not confirm: "Нет связи с архивом альянса: …", exit 1
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ParseInput.h"
#include "ReadArchive.h"
#include "common/Numbers.h"
#include "intake/IntakeSummary.h"
#include "intake/ReportParser.h"
#include "storage/Connection.h"
#include "storage/Database.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "import";

struct Options
{
    std::string database;
    std::string universe;
    intake::Layout layout = intake::Layout::Classic;
    DateTime now = localNow();
    std::string file; // empty: standard input
    bool completeOnly = false;
    std::optional<std::string> server;
};

// Reads "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        if (arg == "--complete-only" && !options.completeOnly) {
            options.completeOnly = true;
        } else if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
            } else {
                if (i + 1 >= args.size())
                    return false;
                value = args[++i];
            }
            if (arg == "--db" && !value.empty() && options.database.empty())
                options.database = value;
            else if (arg == "--uni" && isUniverseNumber(value) && options.universe.empty())
                options.universe = value;
            else if (arg == "--layout" && layoutFromName(value))
                options.layout = *layoutFromName(value);
            else if (arg == "--now" && DateTime::parseSql(value))
                options.now = *DateTime::parseSql(value);
            else if (arg == "--server" && !value.empty() && !options.server)
                options.server = value;
            else
                return false;
        } else if (haveFile)
            return false;
        else {
            options.file = arg;
            haveFile = true;
        }
    }
    return !options.database.empty() && !options.universe.empty();
}

int runImport(const std::vector<std::string>& args)
{
    Options options;
    InputText input;
    // The page first: a mistyped file name leaves no new archive behind.
    if (const int refused = readOptionsAndPage(args, readOptions, kName, options, input))
        return refused;
    storage::ArchiveLock lock;
    if (const int refused = openCommandArchive(options.database, storage::ArchiveNeed::CreateMissing, lock))
        return refused;

    const auto archive = CommandArchive::open(options.database, options.server);
    if (!archive)
        return 1;

    const std::int64_t uni = std::stoll(options.universe);
    intake::MarkList marks;
    try {
        marks = archive->marks().loadMarkList(uni);
    } catch (const storage::Error& e) {
        return archiveFailure(kName, e, "Не удалось добавить доклад.");
    }

    const intake::ParseResult result =
        intake::parseReports(options.layout, input.text(), options.universe, marks, options.now);
    if (!result.log.empty())
        std::cerr << result.log << "\n";
    const std::size_t found = result.batch.records.size();
    const std::size_t complete = intake::completeReports(result.batch);
    if (!result.ok)
        std::cerr << intake::parseFailureMessage(result.tooMany) << "\n";
    // Without --complete-only a failed page stores nothing; with it, the whole reports before the failure.
    if (!result.ok && (!options.completeOnly || complete == 0))
        return 1;
    intake::SaveCounts counts;
    try {
        const auto& records = result.batch.records;
        counts = archive->reports().saveBatch(
            std::span(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(complete)));
    } catch (const std::exception& e) {
        return archiveFailure(kName, e, "Не удалось добавить доклад.");
    }
    if (found > 0)
        std::cout << intake::savedMessage(counts) << "\n";
    if (complete < found)
        std::cout << intake::leftOutLine(found - complete) << "\n";
    // A confirmation that did not get through is no success, though the reports are stored.
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName,
    "import --db PATH --uni N [--layout classic|redesign] [--complete-only] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"] "
    "[--server ADDRESS] [FILE]",
    runImport};

} // namespace

} // namespace talvir::cli
