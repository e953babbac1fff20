// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query: the report query of the reports tab from the command line. The options stand for the
// filter controls; what is not given comes from the archive's settings row as at start-up ("Нет" for the
// filter). The query is built and run exactly as "Выполнить" does it, with the one own planet --own; the
// rows are written as they are read, a page of them at a time, so a result of any size takes a few bytes a
// row. --page K prints only the rows of list page K as the list shows them with 51 rows a page; --latest keeps
// only the newest report of each planet, as "Только последние" does. After the date each row carries the loot,
// the large transports for it and the loot per hour from --own, with the universe's speed and drives, as plain
// whole numbers, then the sections the report held ("fd", "-" for none). The columns are those of
// browse::resultColumns(), in a fixed order: scripts read them by position.
//
//   talvir-cli query --db zartadb.mdb --uni 3 --own 1:100:5 --select all --sort metal [--page 2]
//   От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  сортировка По металлу По убыванию
//   17<TAB>3650<TAB>1<TAB>90<TAB>5<TAB>Колония<TAB>Анна<TAB>--<TAB>368769779<TAB>...<TAB>03.02.2026 04:05:06<TAB>
//   184384890<TAB>7376<TAB>20457912<TAB>fd
// A tab, CR, LF or backslash inside a value is written as \t, \r, \n or \\, so every line keeps its columns.
// --format csv writes the file "Экспорт списка…" writes instead (byte-order mark, header, RFC 4180 records,
// formula-looking cells with a leading apostrophe), and the description goes to standard error.
// --amount, --time-amount, --offset and --page take whole numbers in the ranges the window would not repair
// (--time-amount in "Календарь" a date); anything else is refused with exit 2, naming the option:
//   --select distance --amount 2.5   "Неверное значение --amount: «2.5»; нужно целое число от 1 до 2147483647."
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ParseInput.h"
#include "ReadArchive.h"
#include "ServerLogin.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultColumns.h"
#include "browse/ResultExport.h"
#include "browse/ResultIndex.h"
#include "browse/ResultRows.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/SettingsStore.h"
#include "storage/UniverseStore.h"
#include "universe/Settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "query";

// A list page with PageSize 50 shows 51 rows; the whole result is read in larger pieces.
constexpr std::size_t kListPageRows = 51;
constexpr std::size_t kChunkRows = 256;

struct Options
{
    std::filesystem::path db;
    std::string universe;
    storage::OwnPlanetRow own;
    bool haveOwn = false;
    // Choices and texts given on the command line; the rest come from the settings row.
    std::optional<browse::Selection> selection;
    std::optional<browse::TimeWindow> time;
    std::optional<browse::FilterKind> filter;
    std::optional<browse::SortKey> sort;
    std::optional<browse::SortDirection> direction;
    std::optional<std::string> amount, timeAmount, value;
    std::optional<std::int16_t> offset;
    std::optional<std::int64_t> page; // --page K, from 1
    std::string refusal;              // a value the window would repair: the message naming its option
    bool csv = false;                 // --format csv (tsv is the default)
    bool latest = false;              // --latest: "Только последние"
    bool atArrival = false;           // --at-arrival: "К прилёту"
    DateTime now = localNow();
    std::optional<std::string> server; // --server ADDRESS: the reports of the alliance archive
};

bool readOwnPlanet(const std::string& text, storage::OwnPlanetRow& own)
{
    const auto planet = planetCoordinates(text);
    if (!planet)
        return false;
    own = {std::to_string((*planet)[0]), std::to_string((*planet)[1]), std::to_string((*planet)[2]), ""};
    return true;
}

// Reads "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"latest", "at-arrival"});
    if (!given)
        return false;
    o.latest = given->takeFlag("latest");
    o.atArrival = given->takeFlag("at-arrival");
    bool ok = true;
    auto take = [&](const char* name) { return given->take(name); };
    // A choice by its command-line name; an unknown name is a usage error.
    auto pick = [&]<class E>(const char* name, E) -> std::optional<E> {
        const auto value = take(name);
        if (!value)
            return std::nullopt;
        const std::optional<E> chosen = browse::fromCliName<E>(*value);
        ok = ok && chosen.has_value();
        return chosen;
    };

    o.server = take("server");
    if (o.server && o.server->empty())
        return false;
    const auto db = take("db");
    const auto uni = take("uni");
    const auto own = take("own");
    if (!db || db->empty() || !uni || !own)
        return false;
    o.db = *db;
    const auto number = universe::parseWholeInt16(*uni);
    if (!number || uni->find_first_not_of(" 0123456789") != std::string::npos)
        return false;
    o.universe = std::to_string(*number);
    if (!readOwnPlanet(*own, o.own))
        return false;
    o.selection = pick("select", browse::Selection{});
    o.amount = take("amount");
    o.time = pick("time", browse::TimeWindow{});
    o.timeAmount = take("time-amount");
    o.filter = pick("filter", browse::FilterKind{});
    o.value = take("value");
    o.sort = pick("sort", browse::SortKey{});
    o.direction = pick("direction", browse::SortDirection{});
    // A value the window would repair is refused by name (the first one found), after the usage checks.
    const auto refuse = [&o](const char* option, const std::string& value, const std::string& wanted) {
        if (o.refusal.empty())
            o.refusal = wrongValue(option, escapeField(value), wanted);
    };
    if (const auto offset = take("offset")) {
        if (const auto hours = wholeNumber(*offset, -32768, 32767))
            o.offset = static_cast<std::int16_t>(*hours);
        else
            refuse("offset", *offset, "нужно целое число от -32768 до 32767");
    }
    if (const auto page = take("page")) {
        o.page = wholeNumber(*page, 1, std::numeric_limits<std::int64_t>::max());
        if (!o.page)
            refuse("page", *page, "нужно целое число не меньше 1");
    }
    if (const auto format = take("format")) {
        ok = ok && (*format == "csv" || *format == "tsv");
        o.csv = *format == "csv";
    }
    if (const auto now = take("now")) {
        const auto parsed = DateTime::parseSql(*now);
        ok = ok && parsed.has_value();
        if (parsed)
            o.now = *parsed;
    }
    return ok && given->empty();
}

// The amounts as the modes in force read them, the stored ones included: what the window would repair to
// "1" is refused. "" when both are fine. Galaxy and system counts are 16-bit numbers from 0; a distance is a
// 32-bit one from 1 (the mode "Все" uses no amount and takes either); a time amount N is a 16-bit number
// from 0 with HourOffset - N within 16 bits, or in "Календарь" a date.
std::string amountRefusal(const Options& o, const browse::QueryRequest& controls, std::int16_t hourOffset)
{
    if (o.amount) {
        const bool counts = controls.selectionMode == browse::Selection::Galaxies ||
                            controls.selectionMode == browse::Selection::Systems;
        const bool distance = controls.selectionMode == browse::Selection::Distance;
        const std::int64_t low = distance ? 1 : 0;
        const std::int64_t high = counts ? 32767 : 2147483647;
        if (!wholeNumber(*o.amount, low, high))
            return wrongValue("amount", escapeField(*o.amount),
                              "нужно целое число от " + std::to_string(low) + " до " + std::to_string(high));
    }
    if (o.timeAmount) {
        if (controls.timeMode == browse::TimeWindow::Calendar) {
            if (!browse::calendarDate(*o.timeAmount))
                return wrongValue("time-amount", escapeField(*o.timeAmount),
                                  "нужна дата, например 27/6/2009, 27.06.2009 или 2009-06-27");
        } else {
            const std::int64_t high = std::min<std::int64_t>(32767, std::int64_t{hourOffset} + 32768);
            if (!wholeNumber(*o.timeAmount, 0, high))
                return wrongValue("time-amount", escapeField(*o.timeAmount),
                                  "нужно целое число от 0 до " + std::to_string(high));
        }
    }
    return "";
}

// The request of the filter controls: what the options give, the rest from the stored defaults (the stored
// indexes are brought into their lists already), with the one own planet of --own.
browse::QueryRequest requestFrom(const Options& o, const universe::ReportDefaults& defaults)
{
    browse::QueryRequest controls;
    controls.selectionMode =
        o.selection ? o.selection : browse::fromStoredIndex<browse::Selection>(defaults.selectionIndex);
    controls.selectionAmount = o.amount.value_or(defaults.selectionValue);
    controls.timeMode = o.time ? o.time : browse::fromStoredIndex<browse::TimeWindow>(defaults.timeIndex);
    controls.timeAmount = o.timeAmount.value_or(defaults.timeAmount);
    controls.filterKind = o.filter.value_or(browse::FilterKind::None);
    controls.filterValue = controls.filterKind == browse::FilterKind::None ? "" : o.value.value_or("");
    controls.sortKey = o.sort ? o.sort : browse::fromStoredIndex<browse::SortKey>(defaults.sortIndex);
    controls.sortDirection =
        o.direction ? o.direction : browse::fromStoredIndex<browse::SortDirection>(defaults.directionIndex);
    controls.ownPlanetText = "[" + o.own.galaxy + ":" + o.own.system + ":" + o.own.position + "] ";
    controls.ownPlanetIndex = 0;
    controls.latestOnly = o.latest;
    controls.atArrival = o.atArrival;
    return controls;
}

// The own planet, the universe, the hour offset (--offset or the stored one) and the clock the query runs with.
browse::QueryContext contextFrom(const Options& o, const storage::SettingsRow& settings)
{
    browse::QueryContext context;
    context.ownPlanets = {o.own};
    context.universe = o.universe;
    context.hourOffset = o.offset.value_or(settings.hourOffset);
    context.now = o.now;
    return context;
}

// The universe's stored speed and drive levels, for the loot per hour; none stored: the defaults.
browse::RaidSetting raidSetting(const std::filesystem::path& db, const std::string& universe)
{
    browse::RaidSetting raid;
    for (const storage::UniverseRow& u : storage::UniverseStore(db).loadUniverses())
        if (universe::parseWholeInt16(u.number) == universe::parseWholeInt16(universe))
            raid = {u.speed, u.jetDrive, u.impulseDrive, u.hyperspaceDrive};
    return raid;
}

// A galaxy or system count of 1000 already reaches past the first and the last one from any planet of the
// game; a larger one selects the same range and is brought to 1000, so the 16-bit range arithmetic of the
// coordinate section does not overflow (the window's box would then keep its last clause). The count given
// has passed amountRefusal.
void bringCountTo1000(const Options& o, browse::QueryRequest& controls)
{
    if (o.amount &&
        (controls.selectionMode == browse::Selection::Galaxies ||
         controls.selectionMode == browse::Selection::Systems) &&
        *wholeNumber(*o.amount, 0, 32767) > 1000)
        controls.selectionAmount = "1000";
}

// The rows [first, end) of the result that are printed.
struct RowRange
{
    std::size_t first = 0;
    std::size_t end = 0;
};

// The whole result, or with --page K the rows of list page K: it starts at row (K - 1) * 51; one past the
// end shows nothing.
RowRange pageRange(const std::optional<std::int64_t>& page, std::size_t rows)
{
    RowRange range{0, rows};
    if (page) {
        const auto k = static_cast<std::uint64_t>(*page - 1);
        range.first = k >= rows / kListPageRows + 1 ? rows : static_cast<std::size_t>(k) * kListPageRows;
        range.end = std::min(rows, range.first + kListPageRows);
    }
    return range;
}

// The rows as the file "Экспорт списка…" writes them, from either archive.
template <class Archive> void writeCsv(Archive& connection, const browse::ResultIndex& result, RowRange range)
{
    const auto write = [](std::string_view text) {
        return static_cast<bool>(std::cout.write(text.data(), static_cast<std::streamsize>(text.size())));
    };
    browse::writeResultCsv(connection, result, range.first, range.end, write, [](std::size_t) { return true; });
}

// The rows as tab-separated lines, a piece of them at a time, from a local archive's or the alliance
// archive's reader; stops when the output fails.
template <class Reader> void writeTsv(Reader& reader, RowRange range)
{
    std::string text;
    std::vector<std::string> cells;
    for (std::size_t next = range.first; next < range.end; next += kChunkRows) {
        text.clear();
        for (std::size_t r = next; r < std::min(range.end, next + kChunkRows); ++r) {
            // Plain whole numbers, as a script reads them (the window shows the compact form).
            if (!reader.read(r, cells))
                continue;
            for (std::size_t k = 0; k < cells.size(); ++k) {
                if (k > 0)
                    text += '\t';
                appendEscaped(text, cells[k]);
            }
            text += '\n';
        }
        reader.pause();
        std::cout << text;
        if (!std::cout)
            break;
    }
}

int runQuery(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return usageError(kName);
    if (!o.refusal.empty()) {
        std::cerr << o.refusal << "\n";
        return 2;
    }

    try {
        storage::ArchiveLock lock;
        if (const int refused = openCommandArchive(o.db, storage::ArchiveNeed::MustExist, lock))
            return refused;
        const storage::SettingsRow settings = storage::SettingsStore(o.db).read().value_or(storage::SettingsRow{});
        browse::QueryRequest controls = requestFrom(o, universe::defaultsFromRow(settings));
        const browse::RaidSetting raid = raidSetting(o.db, o.universe);
        browse::QueryContext context = contextFrom(o, settings);

        // What the options give is checked; the stored amounts are taken as the window takes them.
        if (const std::string refusal = amountRefusal(o, controls, context.hourOffset); !refusal.empty()) {
            std::cerr << refusal << "\n";
            return 2;
        }
        bringCountTo1000(o, controls);

        const browse::BuildResult built = browse::buildQuery(controls, context, browse::QueryState{});
        // A CSV file holds the records alone; the description is then only for the user.
        (o.csv ? std::cerr : std::cout) << escapeField(built.description) << "\n";

        // "К прилёту": now is the clock (or --now) plus the hour offset the time windows use.
        std::optional<browse::ArrivalClock> arrival;
        if (o.atArrival)
            arrival = browse::ArrivalClock{context.now, context.hourOffset};
        std::optional<storage::ServerConnection> server;
        if (o.server) {
            server = connectServer(*o.server);
            if (!server)
                return 1;
        }
        const browse::RunOutcome out =
            server ? browse::runServerResult(*server, built.state, &context.ownPlanets[0], controls.sortKey,
                                             controls.sortDirection, raid, arrival)
                   : browse::runResult(o.db, built.state, &context.ownPlanets[0], controls.sortKey,
                                       controls.sortDirection, raid, arrival);
        const RowRange range = pageRange(o.page, out.result.size());
        if (!out.ok || range.first >= range.end) {
            if (!outputWritten())
                return 1;
            std::cerr << "Не удалось обнаружить докладов.\n";
            return 1;
        }
        if (server) {
            browse::ServerResultRowReader reader(*server, out.result);
            if (o.csv)
                writeCsv(*server, out.result, range);
            else
                writeTsv(reader, range);
        } else {
            storage::Connection connection = storage::Connection::openExisting(o.db, true);
            browse::ResultRowReader reader(connection, out.result);
            if (o.csv)
                writeCsv(connection, out.result, range);
            else
                writeTsv(reader, range);
        }
        // The rows are the result: output that did not get through (a full disk, a closed pipe) is a failure.
        return outputWritten() ? 0 : 1;
    } catch (const storage::ServerError& e) {
        std::cerr << e.what() << "\n";
        logFailure(kName, e.reason());
        return 1;
    } catch (const storage::Error& e) {
        std::cerr << "Ошибка базы данных: " << e.what() << "\n";
        logFailure(kName, e.what());
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Ошибка: " << e.what() << "\n";
        logFailure(kName, e.what());
        return 1;
    }
}

const Registration kRegistration{
    kName,
    "query --db PATH --uni N --own G:S:P [--select all|galaxies|systems|distance] [--amount D] "
    "[--time all|hours|minutes|days|calendar] [--time-amount T] [--offset H] "
    "[--filter none|players|marks|alliances] [--value V] [--sort KEY] [--direction ascending|descending] "
    "[--page K] [--latest] [--at-arrival] [--format tsv|csv] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"] [--server ADDRESS]\n"
    "  KEY: distance, time, coordinates, planets, players, marks, resources, metal, crystal, deuterium, power, "
    "fleet, defence, alliances, profit",
    runQuery};

} // namespace

} // namespace talvir::cli
