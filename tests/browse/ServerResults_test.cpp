// SPDX-License-Identifier: GPL-3.0-or-later
// The alliance archive gives the same list as the local archive: the same reports stored in the same order into
// both, every selection, time window, filter, sort, "Только последние" and "К прилёту" gives the same rows in the
// same order, page after page, with the same texts, loot cells and sections from older reports.
#include "browse/ArchiveFixture.h"
#include "browse/PlanetChanges.h"
#include "browse/QueryRequests.h"
#include "storage/ServerSchema.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <tuple>

namespace talvir::browse {
namespace {

const storage::OwnPlanetRow kOwn{"2", "40", "8", "Родина"};
const RaidSetting kRaid{"2", "6", "5", "3"};
const DateTime kNow = test::kQueryNow;

// Planets scanned several times at several depths (so older reports fill sections in), names that differ only by
// case (one planet each, equal for the collation), texts that tie, NULL-free numbers of every size, mines and
// stores for the loot on arrival, and a few reports dated after now.
std::vector<test::StoredReport> reports()
{
    std::mt19937 random(2112);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* const names[] = {"Колония", "колония", "Планета", "=1+2", "a,b"};
    const char* const players[] = {"Анна", "анна", "Борис", "O'Neil", "", "--"};
    const char* const depths[] = {"", "f", "d", "fd", "fdb", "fdbt", "b"};
    std::vector<test::StoredReport> out;
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::string>> keys;
    while (out.size() < 420) {
        test::StoredReport r;
        r.galaxy = pick(1, 3);
        r.system = pick(38, 42);
        r.position = pick(7, 9);
        r.planetName = names[pick(0, 4)];
        r.uni = pick(0, 9) == 0 ? 4 : 3;
        r.date = kNow.addSeconds(-std::int64_t{pick(-2, 24 * 6)} * 1800).sqlText();
        if (!keys.emplace(r.galaxy, r.system, r.position, r.planetName, r.date).second)
            continue; // the alliance archive's report key holds one report of a planet and date
        r.nic = players[pick(0, 5)];
        r.aliance = players[pick(0, 5)];
        r.metka = pick(0, 2) == 0 ? players[pick(0, 5)] : "--";
        r.sections = depths[pick(0, 6)];
        r.metal = pick(0, 3) == 0 ? 0 : pick(0, 40'000'000);
        r.crystal = pick(0, 2) * pick(0, 3'000'000);
        r.deuterium = pick(0, 1'000'000);
        r.energy = pick(-50, 9'000);
        r.moon = pick(0, 1);
        r.assaultPower = r.sections.find('f') != std::string::npos ? pick(0, 2'000'000) * 2.5 : 0;
        r.defencePower = r.sections.find('d') != std::string::npos ? pick(0, 3) * 50'000.0 : 0;
        if (r.sections.find('b') != std::string::npos)
            for (const int field : {41, 42, 43, 49, 50, 51})
                r.levels.emplace_back(field, pick(0, 25));
        out.push_back(r);
    }
    return out;
}

struct Archives
{
    test::TempDatabase local;
    test::ServerDatabase serverDb;
    storage::ServerConnection server;

    Archives() : server(serverDb.connect())
    {
        const storage::ServerInit init = storage::initialiseServerArchive(server);
        if (init.outcome != storage::ServerInit::Created)
            throw std::runtime_error(init.message);
        const auto stored = reports();
        test::storeReports(local.path(), stored);
        storeServerReports(server, stored);
    }
};

// A selection, time window or filter of the reports tab, with the hour offset it is built with.
struct Selection
{
    const char* name;
    void (*choose)(QueryRequest&);
    std::int16_t hourOffset = 0;
};

const Selection kSelections[] = {
    {"everything", [](QueryRequest&) {}},
    {"galaxies", [](QueryRequest& c) { c.selectionMode = browse::Selection::Galaxies, c.selectionAmount = "0"; }},
    {"systems", [](QueryRequest& c) { c.selectionMode = browse::Selection::Systems, c.selectionAmount = "1"; }},
    {"distance", [](QueryRequest& c) { c.selectionMode = browse::Selection::Distance, c.selectionAmount = "20001"; }},
    {"hours", [](QueryRequest& c) { c.timeMode = TimeWindow::Hours, c.timeAmount = "30"; }},
    {"minutes ahead", [](QueryRequest& c) { c.timeMode = TimeWindow::Minutes, c.timeAmount = "600"; }, 3},
    {"days behind", [](QueryRequest& c) { c.timeMode = TimeWindow::Days, c.timeAmount = "2"; }, -2},
    {"calendar", [](QueryRequest& c) { c.timeMode = TimeWindow::Calendar, c.timeAmount = "14/6/2026"; }},
    {"no date", [](QueryRequest& c) { c.timeMode = TimeWindow::Calendar, c.timeAmount = "вчера"; }},
    {"player", [](QueryRequest& c) { c.filterKind = FilterKind::Players, c.filterValue = "Анна"; }},
    {"mark", [](QueryRequest& c) { c.filterKind = FilterKind::Marks, c.filterValue = "O'Neil"; }},
    {"alliance", [](QueryRequest& c) { c.filterKind = FilterKind::Alliances, c.filterValue = ""; }},
    {"latest", [](QueryRequest& c) { c.latestOnly = true; }},
    {"latest in a window", [](QueryRequest& c) { c.latestOnly = true, c.timeMode = TimeWindow::Hours; }},
    {"latest of a player",
     [](QueryRequest& c) { c.latestOnly = true, c.filterKind = FilterKind::Players, c.filterValue = "Борис"; }},
    {"latest nearby",
     [](QueryRequest& c) {
         c.latestOnly = true, c.selectionMode = browse::Selection::Distance, c.selectionAmount = "4000";
     }},
    {"at arrival", [](QueryRequest& c) { c.atArrival = true; }, -3},
    {"latest at arrival", [](QueryRequest& c) { c.latestOnly = true, c.atArrival = true; }, 2},
};

void PrintTo(const Selection& selection, std::ostream* out)
{
    *out << selection.name;
}

constexpr SortKey kKeys[] = {SortKey::Time,      SortKey::Coords,    SortKey::Planets,   SortKey::Players,
                             SortKey::Alliances, SortKey::Marks,     SortKey::Resources, SortKey::Metal,
                             SortKey::Crystal,   SortKey::Deuterium, SortKey::Fleet,     SortKey::Defence,
                             SortKey::Power,     SortKey::Distance,  SortKey::Profit};

// What a page row shows and is sorted by, as one comparable text.
std::vector<std::string> shown(const PageRows& page)
{
    std::vector<std::string> out;
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        std::string row = std::to_string(page.positions[r]);
        for (int f = 0; f < ResultSet::kFieldCount; ++f)
            row += "|" + std::string(page.rows.field(r, f));
        for (const LootCells* cells : {&page.loot[r], &page.fullLoot[r]})
            row += "|" + cells->loot + "|" + cells->transports + "|" + cells->perHour;
        for (const auto& older : page.filled[r].from)
            row += "|" + (older ? (*older)[0] + "@" + (*older)[5] + ":" + (*older)[56] + ":" + (*older)[57] : "-");
        if (!page.reportedOnly.empty())
            row += page.reportedOnly[r] ? "|reported" : "|expected";
        out.push_back(std::move(row));
    }
    return out;
}

class ServerResults : public testing::TestWithParam<Selection>
{
};

TEST_P(ServerResults, GiveTheRowsOfTheLocalArchiveInItsOrder)
{
    Archives archives;
    const Selection& selection = GetParam();
    std::size_t rowsCompared = 0, filledRows = 0, changedRows = 0;
    for (const SortKey key : kKeys)
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
            SCOPED_TRACE(std::string(caption(key)) + " " + std::string(caption(direction)));
            QueryRequest c = test::plainRequest(direction, "[2:40:8] Родина");
            c.sortKey = key;
            selection.choose(c);
            const QueryContext context = test::plainContext({kOwn}, selection.hourOffset);
            const QueryState state = buildQuery(c, context, QueryState{}).state;
            const std::optional<ArrivalClock> arrival =
                c.atArrival ? std::optional(ArrivalClock{kNow, selection.hourOffset}) : std::nullopt;

            const RunOutcome local = runResult(archives.local.path(), state, &kOwn, key, direction, kRaid, arrival);
            const RunOutcome server = runServerResult(archives.server, state, &kOwn, key, direction, kRaid, arrival);
            ASSERT_EQ(server.ok, local.ok);
            ASSERT_EQ(test::resultIds(server.result), test::resultIds(local.result));
            for (int field = ResultIndex::kFirstWidthField; field <= ResultIndex::kLastWidthField; ++field) {
                EXPECT_EQ(server.result.maxTextLength(field), local.result.maxTextLength(field));
                auto sorted = [&](const ResultIndex& r) {
                    auto texts = r.distinctTexts(field);
                    std::sort(texts.begin(), texts.end());
                    return texts;
                };
                EXPECT_EQ(sorted(server.result), sorted(local.result));
            }
            for (std::size_t first = 0; first < local.result.size(); first += 51) {
                const PageRows localPage = readPage(archives.local.path(), local.result, first, 51);
                const PageRows serverPage = readPage(archives.server, server.result, first, 51);
                ASSERT_EQ(shown(serverPage), shown(localPage)) << "page from row " << first;
                storage::Connection connection = storage::Connection::openExisting(archives.local.path(), true);
                const auto localChanges = planetChanges(connection, localPage.rows);
                const auto serverChanges = planetChanges(archives.server, serverPage.rows);
                ASSERT_EQ(serverChanges.size(), localChanges.size());
                for (std::size_t r = 0; r < localChanges.size(); ++r) {
                    EXPECT_EQ(serverChanges[r].fleet, localChanges[r].fleet) << "row " << first + r;
                    EXPECT_EQ(serverChanges[r].defence, localChanges[r].defence) << "row " << first + r;
                    changedRows += localChanges[r].fleet.direction != Change::None;
                }
                rowsCompared += localPage.rows.size();
                for (const FilledSections& f : localPage.filled)
                    filledRows += f.fleet() || f.defence() || f.buildings();
            }
        }
    // The "no date" window selects nothing on either; every other selection shows rows, some filled from older
    // reports.
    if (std::string_view(selection.name) != "no date") {
        EXPECT_GT(rowsCompared, 0u);
        EXPECT_GT(filledRows, 0u);
        EXPECT_GT(changedRows, 0u);
    } else {
        EXPECT_EQ(rowsCompared, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Everything, ServerResults, testing::ValuesIn(kSelections),
                         [](const testing::TestParamInfo<Selection>& info) {
                             std::string name;
                             for (const char ch : std::string_view(info.param.name))
                                 name += ch == ' ' ? '_' : ch;
                             return name;
                         });

} // namespace
} // namespace talvir::browse
