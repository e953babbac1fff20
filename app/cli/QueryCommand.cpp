// talvir-cli query: the report query of the reports tab from the command line. The options stand for the
// filter controls; what is not given comes from the archive's settings row as at start-up ("Нет" for the
// filter). The query is built and run exactly as "Выполнить" does it, with the one own planet --own; the
// rows are written as they are read, a page of them at a time, so a result of any size takes a few bytes a
// row. --page K prints only the rows of list page K as the list shows them with 51 rows a page; --latest keeps
// only the newest report of each planet, as "Только последние" does. After the date each row carries the loot,
// the large transports for it and the loot per hour from --own, with the universe's speed and drives.
//
//   talvir-cli query --db zartadb.mdb --uni 3 --own 1:100:5 --select all --sort metal [--page 2]
//   От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  сортировка По металлу По убыванию
//   17<TAB>3650<TAB>1<TAB>90<TAB>5<TAB>Колония<TAB>Анна<TAB>--<TAB>368769779<TAB>...<TAB>03.02.2026 04:05:06<TAB>
//   1 + [8]<TAB>7376<TAB>2 + [7]
// A tab, CR, LF or backslash inside a value is written as \t, \r, \n or \\, so every line keeps its columns.
// --format csv writes the file "Экспорт списка…" writes instead (byte-order mark, header, RFC 4180 records,
// formula-looking cells with a leading apostrophe), and the description goes to standard error.
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "ParseInput.h"

#include "browse/QueryBuilder.h"
#include "browse/ResultColumns.h"
#include "browse/ResultExport.h"
#include "browse/ResultIndex.h"
#include "storage/Database.h"
#include "storage/Stores.h"
#include "universe/Settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "query";

const std::map<std::string, std::string> kSelections{
    {"all", "Все"}, {"galaxies", "По галактикам"}, {"systems", "По системам"}, {"distance", "По расстоянию"}};
const std::map<std::string, std::string> kTimes{
    {"all", "Все"}, {"hours", "Часы"}, {"minutes", "Минуты"}, {"days", "Дни"}, {"calendar", "Календарь"}};
const std::map<std::string, std::string> kFilters{
    {"none", "Нет"}, {"players", "Игроки"}, {"marks", "Метки"}, {"alliances", "Альянсы"}};
const std::map<std::string, std::string> kSorts{
    {"distance", "По расстоянию"}, {"time", "По времени"},     {"coordinates", "По координатам"},
    {"planets", "По планетам"},    {"players", "По игрокам"},  {"marks", "По Меткам"},
    {"resources", "По ресурсам"},  {"metal", "По металлу"},    {"crystal", "По кристаллу"},
    {"deuterium", "По дейтерию"},  {"power", "По силе"},       {"fleet", "По флоту"},
    {"defence", "По обороне"},     {"alliances", "По альянсам"}, {"profit", "По добыче в час"}};
const std::map<std::string, std::string> kDirections{{"ascending", "По возрастанию"}, {"descending", "По убыванию"}};

// A list page with PageSize 50 shows 51 rows; the whole result is read in larger pieces.
constexpr std::size_t kListPageRows = 51;
constexpr std::size_t kChunkRows = 256;

struct Options
{
    std::filesystem::path db;
    std::string universe;
    storage::OwnPlanetRow own;
    bool haveOwn = false;
    // Control texts given on the command line; the rest come from the settings row.
    std::optional<std::string> selection, amount, time, timeAmount, filter, value, sort, direction;
    std::optional<std::int16_t> offset;
    std::optional<std::int64_t> page; // --page K, from 1
    bool csv = false;                 // --format csv (tsv is the default)
    bool latest = false;              // --latest: "Только последние"
    DateTime now = localNow();
};

std::optional<std::string> choice(const std::map<std::string, std::string>& names, const std::string& name)
{
    const auto it = names.find(name);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

bool readOwnPlanet(const std::string& text, storage::OwnPlanetRow& own)
{
    const auto first = text.find(':');
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return false;
    const std::string parts[] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                 text.substr(second + 1)};
    for (const std::string& part : parts)
        if (!universe::parseWholeInt16(part))
            return false;
    own = {std::to_string(*universe::parseWholeInt16(parts[0])), std::to_string(*universe::parseWholeInt16(parts[1])),
           std::to_string(*universe::parseWholeInt16(parts[2])), ""};
    return true;
}

// Reads "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"latest"});
    if (!given)
        return false;
    o.latest = given->takeFlag("latest");
    bool ok = true;
    auto take = [&](const char* name) { return given->take(name); };
    auto pick = [&](const char* name, const std::map<std::string, std::string>& names) -> std::optional<std::string> {
        const auto value = take(name);
        if (!value)
            return std::nullopt;
        auto text = choice(names, *value);
        ok = ok && text.has_value();
        return text;
    };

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
    o.selection = pick("select", kSelections);
    o.amount = take("amount");
    o.time = pick("time", kTimes);
    o.timeAmount = take("time-amount");
    o.filter = pick("filter", kFilters);
    o.value = take("value");
    o.sort = pick("sort", kSorts);
    o.direction = pick("direction", kDirections);
    if (const auto offset = take("offset")) {
        o.offset = universe::parseWholeInt16(*offset);
        ok = ok && o.offset.has_value();
    }
    if (const auto page = take("page")) {
        std::int64_t k = 0;
        const auto [end, ec] = std::from_chars(page->data(), page->data() + page->size(), k);
        ok = ok && !page->empty() && ec == std::errc() && end == page->data() + page->size() && k >= 1;
        o.page = k;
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

int runQuery(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return usageError(kName);

    try {
        if (!archiveToRead(o.db))
            return 2;
        const storage::SettingsRow settings = storage::SettingsStore(o.db).read().value_or(storage::SettingsRow{});
        const universe::ReportDefaults defaults = universe::defaultsFromRow(settings);
        auto at = [](const auto& list, int index) { return std::string(list.at(static_cast<std::size_t>(index))); };

        browse::QueryControls controls;
        controls.selectionMode = o.selection.value_or(at(universe::kSelectionModes, defaults.selectionIndex));
        controls.selectionAmount = o.amount.value_or(defaults.selectionValue);
        controls.timeMode = o.time.value_or(at(universe::kTimeModes, defaults.timeIndex));
        controls.timeAmount = o.timeAmount.value_or(defaults.timeAmount);
        controls.filterKind = o.filter.value_or("Нет");
        controls.filterValue = controls.filterKind == "Нет" ? "" : o.value.value_or("");
        controls.sortKey = o.sort.value_or(at(universe::kSortKeys, defaults.sortIndex));
        controls.sortDirection = o.direction.value_or(at(universe::kSortDirections, defaults.directionIndex));
        controls.ownPlanetText = "[" + o.own.galaxy + ":" + o.own.system + ":" + o.own.position + "] ";
        controls.ownPlanetIndex = 0;
        controls.latestOnly = o.latest;

        // The universe's stored speed and drive levels, for the loot per hour.
        browse::RaidSetting raid;
        for (const storage::UniverseRow& u : storage::UniverseStore(o.db).loadUniverses())
            if (universe::parseWholeInt16(u.number) == universe::parseWholeInt16(o.universe))
                raid = {u.speed, u.jetDrive, u.impulseDrive, u.hyperspaceDrive};

        browse::QueryContext context;
        context.ownPlanets = {o.own};
        context.universe = o.universe;
        context.hourOffset = o.offset.value_or(settings.hourOffset);
        context.now = o.now;

        // An empty or unreadable amount is taken as "1", as the window repairs it.
        const browse::BuildResult built = browse::buildQuery(controls, context, browse::QueryState{});
        // A CSV file holds the records alone; the description is then only for the user.
        (o.csv ? std::cerr : std::cout) << escapeField(built.description) << "\n";

        const browse::RunOutcome out = browse::runResult(o.db, built.state, &context.ownPlanets[0],
                                                         controls.sortKey, controls.sortDirection, raid);
        std::size_t first = 0;
        std::size_t end = out.result.size();
        if (o.page) {
            // Page K starts at row (K - 1) * 51; one past the end shows nothing.
            const auto k = static_cast<std::uint64_t>(*o.page - 1);
            first = k >= end / kListPageRows + 1 ? end : static_cast<std::size_t>(k) * kListPageRows;
            end = std::min(end, first + kListPageRows);
        }
        if (!out.ok || first >= end) {
            if (!outputWritten())
                return 1;
            std::cerr << "Не удалось обнаружить докладов.\n";
            return 1;
        }
        storage::Connection connection = storage::Connection::openExisting(o.db, true);
        if (o.csv) {
            const auto write = [](std::string_view text) {
                return static_cast<bool>(std::cout.write(text.data(), static_cast<std::streamsize>(text.size())));
            };
            browse::writeResultCsv(connection, out.result, first, end, write, [](std::size_t) { return true; });
            return outputWritten() ? 0 : 1;
        }
        std::string text;
        std::vector<std::string> cells;
        for (std::size_t next = first; next < end; next += kChunkRows) {
            const browse::PageRows page =
                browse::readPage(connection, out.result, next, std::min(kChunkRows, end - next));
            text.clear();
            for (std::size_t r = 0; r < page.rows.size(); ++r) {
                // The tab-separated lines show the loot cells as the list does; a CSV file holds full numbers.
                browse::resultCells(browse::RowFields(page.rows, r, &(o.csv ? page.fullLoot : page.loot).at(r)), cells);
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    if (k > 0)
                        text += '\t';
                    text += escapeField(cells[k]);
                }
                text += '\n';
            }
            std::cout << text;
            if (!std::cout)
                break;
        }
        // The rows are the result: output that did not get through (a full disk, a closed pipe) is a failure.
        return outputWritten() ? 0 : 1;
    } catch (const storage::Error& e) {
        std::cerr << "Ошибка базы данных: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Ошибка: " << e.what() << "\n";
        return 1;
    }
}

const Registration kRegistration{
    kName,
    "query --db PATH --uni N --own G:S:P [--select all|galaxies|systems|distance] [--amount D] "
    "[--time all|hours|minutes|days|calendar] [--time-amount T] [--offset H] "
    "[--filter none|players|marks|alliances] [--value V] [--sort KEY] [--direction ascending|descending] "
    "[--page K] [--latest] [--format tsv|csv] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"]\n"
    "  KEY: distance, time, coordinates, planets, players, marks, resources, metal, crystal, deuterium, power, "
    "fleet, defence, alliances, profit",
    runQuery};

} // namespace

} // namespace talvir::cli
