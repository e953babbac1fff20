// SPDX-License-Identifier: GPL-3.0-or-later
// "Только последние": of each planet (universe, coordinates, planet name) only its newest report among the
// reports the other filters select, on an archive with several reports per planet, through every sort, time
// window, filter and page; against the correlated statement that asks the database for a newer report of each
// row's planet; the plans of the statements still sent with it; the description; an archive made before the
// planet index.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/QueryChoices.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"
#include "storage/PlanetIndex.h"
#include "storage/Schema.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <span>
#include <tuple>

namespace talvir::browse {
namespace {

using test::StoredReport;

const storage::OwnPlanetRow kOwn{"2", "20", "5", "Родина"};
const DateTime kNow = *DateTime::make(2026, 6, 15, 12, 0, 0);

struct Chosen
{
    const char* name;
    browse::Selection selection;
    const char* amount;
    TimeWindow time;
    const char* timeAmount;
    FilterKind filter;
    const char* value;
};

QueryState stateFor(const Chosen& s, SortKey key, SortDirection direction, bool latest)
{
    QueryRequest c{s.selection, s.amount,          s.time, s.timeAmount, s.filter, s.value, key,
                   direction,   "[2:20:5] Родина", 0,      latest};
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    x.now = kNow;
    return buildQuery(c, x, QueryState{}).state;
}

// Few planets, many reports each: equal dates, a moon beside its planet, two players, another universe.
std::vector<StoredReport> archive()
{
    std::mt19937 random(7);
    std::vector<StoredReport> out;
    for (int i = 0; i < 400; ++i) {
        StoredReport r;
        r.galaxy = 1 + static_cast<int>(random() % 3);
        r.system = 18 + static_cast<int>(random() % 5);
        r.position = 4 + static_cast<int>(random() % 3);
        r.planetName = random() % 3 == 0 ? "Луна" : "Колония";
        r.moon = r.planetName == "Луна";
        // Hours 0..47 before now: the same hour often, so equal dates must fall to the higher ID.
        const int hours = static_cast<int>(random() % 48);
        r.date = kNow.addSeconds(-hours * 3600).sqlText();
        r.nic = random() % 2 ? "Анна" : "Борис";
        r.metal = static_cast<std::int64_t>(random() % 100000);
        r.assaultPower = static_cast<double>(random() % 1000);
        r.uni = random() % 10 == 0 ? 4 : 3;
        out.push_back(r);
    }
    return out;
}

std::vector<std::int64_t> ids(const ResultIndex& r)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < r.size(); ++i)
        out.push_back(r.id(i));
    return out;
}

// The full result with every report dropped that a newer report of its planet in the same result outdoes.
std::vector<std::int64_t> newestOf(const std::vector<std::int64_t>& result, const std::vector<StoredReport>& stored)
{
    using Planet = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::string>;
    std::map<Planet, std::pair<std::string, std::int64_t>> newest;
    auto planet = [&](std::int64_t id) {
        const StoredReport& r = stored[static_cast<std::size_t>(id - 1)];
        return Planet{r.uni, r.galaxy, r.system, r.position, r.planetName};
    };
    for (const std::int64_t id : result) {
        const std::pair<std::string, std::int64_t> key{stored[static_cast<std::size_t>(id - 1)].date, id};
        auto [it, added] = newest.emplace(planet(id), key);
        if (!added && key > it->second)
            it->second = key;
    }
    std::vector<std::int64_t> out;
    for (const std::int64_t id : result)
        if (newest.at(planet(id)).second == id)
            out.push_back(id);
    return out;
}

const Chosen kSelections[] = {
    {"everything", Selection::All, "1", TimeWindow::All, "1", FilterKind::None, ""},
    {"last 20 hours", Selection::All, "1", TimeWindow::Hours, "20", FilterKind::None, ""},
    {"one player", Selection::All, "1", TimeWindow::All, "1", FilterKind::Players, "Анна"},
    {"two systems around, last day", Selection::Systems, "2", TimeWindow::Days, "1", FilterKind::None, ""},
    {"distance below 20001, player", Selection::Distance, "20001", TimeWindow::All, "1", FilterKind::Players, "Борис"},
    {"galaxies", Selection::Galaxies, "1", TimeWindow::Minutes, "900", FilterKind::None, ""},
};

// Calls check(selection, key, direction) for each selection and every listed order, with a trace naming them.
template <class Check> void forEveryOrder(std::span<const Chosen> selections, Check check)
{
    for (const Chosen& s : selections)
        for (const auto& key : kSortKeyChoices)
            if (key.listed)
                for (const auto& direction : kSortDirectionChoices) {
                    SCOPED_TRACE(std::string(s.name) + ", " + std::string(key.caption) + " " +
                                 std::string(direction.caption));
                    check(s, key.value, direction.value);
                }
}

TEST(LatestOnly, KeepsTheNewestReportOfEachPlanetAmongTheSelectedOnesInEveryOrder)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    std::size_t dropped = 0;
    forEveryOrder(kSelections, [&](const Chosen& s, SortKey k, SortDirection d) {
        const RunOutcome all = runResult(db.path(), stateFor(s, k, d, false), &kOwn, k, d, {"1", "0", "0", "0"});
        ASSERT_TRUE(all.ok);
        const RunOutcome latest = runResult(db.path(), stateFor(s, k, d, true), &kOwn, k, d, {"1", "0", "0", "0"});
        ASSERT_TRUE(latest.ok);
        const auto want = newestOf(ids(all.result), stored);
        EXPECT_EQ(ids(latest.result), want);
        dropped += all.result.size() - want.size();
    });
    EXPECT_GT(dropped, 0u); // the archive does hold older reports that go
}

TEST(LatestOnly, PagesReadTheNewestReportsInTheirOrder)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    const Chosen everything = kSelections[0];
    const RunOutcome out = runResult(db.path(), stateFor(everything, SortKey::Time, SortDirection::Descending, true),
                                     &kOwn, SortKey::Time, SortDirection::Descending);
    ASSERT_TRUE(out.ok);
    ASSERT_GT(out.result.size(), 51u);
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>> seen;
    for (std::size_t first = 0; first < out.result.size(); first += 51) {
        const PageRows page = readPage(db.path(), out.result, first, 51);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            EXPECT_EQ(page.positions[r], static_cast<std::int64_t>(first + r));
            const auto planet = std::tuple(
                std::stoll(std::string(page.rows.field(r, 1))), std::stoll(std::string(page.rows.field(r, 2))),
                std::stoll(std::string(page.rows.field(r, 3))), std::string(page.rows.field(r, 9)));
            EXPECT_TRUE(seen.insert(planet).second) << "a planet shows twice";
        }
    }
    EXPECT_EQ(seen.size(), out.result.size());
}

// Many reports per planet: the same coordinates under names that differ, in case only too; reports dated after
// now (newer than any, outside every time window); three players and a mark, so a newer report often falls
// outside the filter. With `unique` no planet has two reports of one date and the archive gets the unique report
// key; without it equal dates fall to the higher ID.
std::vector<StoredReport> variedArchive(bool unique)
{
    std::mt19937 random(unique ? 31 : 37);
    const char* names[] = {"Колония", "колония", "Alpha", "alpha", "Луна"};
    const char* players[] = {"Анна", "Борис", "Вера"};
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::string, std::string>> taken;
    std::vector<StoredReport> out;
    while (out.size() < 600) {
        StoredReport r;
        r.galaxy = 1 + static_cast<int>(random() % 2);
        r.system = 19 + static_cast<int>(random() % 3);
        r.position = 4 + static_cast<int>(random() % 2);
        r.planetName = names[random() % 5];
        const int hours = static_cast<int>(random() % 52) - 4; // 4 hours ahead of now .. 47 hours back
        r.date = kNow.addSeconds(-hours * 3600).sqlText();
        r.nic = players[random() % 3];
        r.metka = random() % 4 == 0 ? "ферма" : "--";
        r.aliance = random() % 5 == 0 ? "[ЩИТ]" : "--";
        r.metal = static_cast<std::int64_t>(random() % 100000);
        r.crystal = static_cast<std::int64_t>(random() % 50000);
        r.assaultPower = static_cast<double>(random() % 1000);
        r.uni = random() % 10 == 0 ? 4 : 3;
        if (unique && !taken.emplace(r.uni, r.galaxy, r.system, r.position, r.planetName, r.date).second)
            continue;
        out.push_back(r);
    }
    return out;
}

// The rows the correlated statement of an earlier version kept: no newer report of the row's planet among the
// reports the same clauses select. Spelt out here, as the oracle the list's own pass must agree with.
std::set<std::int64_t> keptByStatement(const std::filesystem::path& db, const QueryState& s)
{
    const std::string clauses = s.coordinate.sql + s.time.sql + s.filter.sql;
    storage::Bindings bindings;
    for (int twice = 0; twice < 2; ++twice)
        for (const Clause* clause : {&s.coordinate, &s.time, &s.filter})
            bindings.insert(bindings.end(), clause->bindings.begin(), clause->bindings.end());
    storage::Connection c = storage::Connection::openExisting(db, true);
    storage::Statement q = c.prepare(
        "SELECT ID FROM planet" + clauses + " AND NOT EXISTS (SELECT 1 FROM planet AS newer" + clauses +
        " AND newer.Uni = planet.Uni AND newer.GalaxyID = planet.GalaxyID AND newer.SolarsystemID = "
        "planet.SolarsystemID AND newer.PlanetID = planet.PlanetID AND newer.PlanetName = planet.PlanetName AND "
        "(newer.date, newer.ID) > (planet.date, planet.ID))");
    q.bindAll(bindings);
    std::set<std::int64_t> kept;
    while (q.step())
        kept.insert(q.integer(0));
    return kept;
}

// The width texts of every stored report (nic, aliance, metka, PlanetName) by ID.
std::map<std::int64_t, std::array<std::string, 4>> widthTexts(const std::filesystem::path& db)
{
    storage::Connection c = storage::Connection::openExisting(db, true);
    storage::Statement q = c.prepare("SELECT ID, nic, aliance, metka, PlanetName FROM planet");
    std::map<std::int64_t, std::array<std::string, 4>> out;
    while (q.step())
        out[q.integer(0)] = {q.text(1), q.text(2), q.text(3), q.text(4)};
    return out;
}

std::size_t characters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

const Chosen kNarrowed[] = {
    {"everything", Selection::All, "1", TimeWindow::All, "1", FilterKind::None, ""},
    {"last 20 hours", Selection::All, "1", TimeWindow::Hours, "20", FilterKind::None, ""},
    {"one player", Selection::All, "1", TimeWindow::All, "1", FilterKind::Players, "Вера"},
    {"one mark, last day", Selection::All, "1", TimeWindow::Days, "1", FilterKind::Marks, "ферма"},
    {"one system around", Selection::Systems, "1", TimeWindow::All, "1", FilterKind::None, ""},
    {"distance below 3000, one alliance", Selection::Distance, "3000", TimeWindow::All, "1", FilterKind::Alliances,
     "[ЩИТ]"},
};

TEST(LatestOnly, TheListsOwnPassKeepsTheRowsOfTheCorrelatedStatementInEveryOrder)
{
    struct Variant
    {
        const char* name;
        bool unique;   // unique dates per planet and the unique report key
        bool spread;   // IDs a thousand apart: the pass runs in several ID ranges side by side
        bool nameless; // reports without a planet name (NULL), which always stay
        bool odd;      // and one whose date is not in the database's form, two beyond 16-bit coordinates
    };
    const Variant variants[] = {
        {"equal dates", false, false, false, false},
        {"equal dates, in ranges", false, true, false, false},
        {"report key", true, false, false, false},
        {"report key, in ranges", true, true, false, false},
        {"nameless rows, in ranges", false, true, true, false},
        {"odd rows, in ranges", false, true, true, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        test::TempDatabase db;
        test::storeReports(db.path(), variedArchive(v.unique));
        {
            storage::Connection c = storage::Connection::open(db.path());
            if (v.unique) {
                c.exec(storage::kReportKeyIndexSql);
                c.exec("DROP INDEX IF EXISTS planet_uni_planet"); // as an archive that only has the key
            }
            if (v.nameless)
                c.exec("UPDATE planet SET PlanetName = NULL WHERE ID IN (5, 6, 7, 30, 31, 32, 33)");
            if (v.odd) {
                c.exec("UPDATE planet SET date = '15.06.2026' WHERE ID = 9");
                c.exec("UPDATE planet SET SolarsystemID = 40000 WHERE ID IN (11, 12)"); // another tool's number
            }
            if (v.spread)
                c.exec("UPDATE planet SET ID = ID * 1000");
        }
        const auto texts = widthTexts(db.path());
        std::size_t dropped = 0;
        forEveryOrder(kNarrowed, [&](const Chosen& s, SortKey k, SortDirection d) {
            const RunOutcome all = runResult(db.path(), stateFor(s, k, d, false), &kOwn, k, d, {"1", "0", "0", "0"});
            const QueryState latestState = stateFor(s, k, d, true);
            const RunOutcome latest = runResult(db.path(), latestState, &kOwn, k, d, {"1", "0", "0", "0"});
            ASSERT_TRUE(all.ok);
            ASSERT_TRUE(latest.ok);
            // The result's order is a total one, so the kept rows come in the order of the whole result.
            const std::set<std::int64_t> kept = keptByStatement(db.path(), latestState);
            std::vector<std::int64_t> want;
            for (const std::int64_t id : ids(all.result))
                if (kept.count(id))
                    want.push_back(id);
            ASSERT_EQ(want.size(), kept.size());
            EXPECT_EQ(ids(latest.result), want);
            dropped += all.result.size() - want.size();
            // The widths follow exactly the rows that stay.
            for (int field = ResultIndex::kFirstWidthField; field <= ResultIndex::kLastWidthField; ++field) {
                std::set<std::string> distinct;
                std::size_t longest = 0;
                for (const std::int64_t id : want) {
                    const std::string& t = texts.at(id)[static_cast<std::size_t>(field - 6)];
                    distinct.insert(t);
                    longest = std::max(longest, characters(t));
                }
                const auto& got = latest.result.distinctTexts(field);
                EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), distinct) << "field " << field;
                EXPECT_EQ(got.size(), distinct.size()) << "field " << field;
                EXPECT_EQ(latest.result.maxTextLength(field), longest) << "field " << field;
            }
        });
        EXPECT_GT(dropped, 0u);
    }
}

// The plan of a statement: one text per line of EXPLAIN QUERY PLAN.
std::vector<std::string> planOf(const std::filesystem::path& db, const QueryState& state)
{
    Query q = statement(state);
    q.sql += state.orderKey ? (state.orderDescending ? ", ID DESC" : ", ID") : " ORDER BY ID";
    storage::Connection c = storage::Connection::openExisting(db, true);
    storage::Statement plan = c.prepare("EXPLAIN QUERY PLAN " + q.sql);
    plan.bindAll(q.bindings);
    std::vector<std::string> lines;
    while (plan.step())
        lines.push_back(plan.text(3));
    return lines;
}

std::size_t linesWith(const std::vector<std::string>& lines, std::string_view part)
{
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST(LatestOnly, StatementsLeftToTheDatabaseSeekEachPlanetInItsIndex)
{
    struct Shape
    {
        const char* name;
        bool key;         // the unique report key
        bool planetIndex; // planet_uni_planet beside it
        const char* served;
    };
    const Shape shapes[] = {
        {"report key only", true, false, "planet_report_key"},
        {"report key and planet index", true, true, nullptr}, // either serves
        {"no report key", false, true, "planet_uni_planet"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        test::TempDatabase db;
        test::storeReports(db.path(), variedArchive(true));
        {
            storage::Connection c = storage::Connection::open(db.path());
            if (shape.key)
                c.exec(storage::kReportKeyIndexSql);
            c.exec(shape.planetIndex ? storage::kPlanetIndexSql : "DROP INDEX IF EXISTS planet_uni_planet");
        }
        forEveryOrder(kNarrowed, [&](const Chosen& s, SortKey k, SortDirection d) {
            // The time, distance and loot orders keep the newest reports in their own pass.
            if (k == SortKey::Time || k == SortKey::Distance || k == SortKey::Profit)
                return;
            const auto plain = planOf(db.path(), stateFor(s, k, d, false));
            // As the run sends it: naming the index the archive has for each planet's reports.
            QueryState state = stateFor(s, k, d, true);
            const auto index = storage::ensurePlanetIndex(db.path());
            ASSERT_TRUE(index);
            state.latest = latestClause(state, *index);
            const auto latest = planOf(db.path(), state);
            EXPECT_EQ(linesWith(latest, "SCAN "), 0u) << ::testing::PrintToString(latest);
            EXPECT_EQ(linesWith(latest, "USE TEMP B-TREE"), linesWith(plain, "USE TEMP B-TREE"))
                << ::testing::PrintToString(latest);
            // Each planet sought by all five of its columns, the date a range after them.
            auto seeks = [&](std::string_view name) {
                return linesWith(latest, std::string(name) +
                                             " (Uni=? AND GalaxyID=? AND SolarsystemID=? AND PlanetID=? AND "
                                             "PlanetName=? AND date>?");
            };
            EXPECT_EQ(linesWith(latest, "SEARCH newer USING "), 1u) << ::testing::PrintToString(latest);
            if (shape.served == nullptr)
                EXPECT_EQ(seeks("planet_report_key") + seeks("planet_uni_planet"), 1u)
                    << ::testing::PrintToString(latest);
            else
                EXPECT_EQ(seeks(shape.served), 1u) << ::testing::PrintToString(latest);
        });
    }
}

TEST(LatestOnly, DescriptionSaysSo)
{
    QueryRequest c{Selection::All,
                   "1",
                   TimeWindow::All,
                   "1",
                   FilterKind::Players,
                   "Анна",
                   SortKey::Time,
                   SortDirection::Descending,
                   "[2:20:5] Родина",
                   0,
                   true};
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    const BuildResult on = buildQuery(c, x, QueryState{});
    EXPECT_EQ(on.description, "От планеты [2:20:5] Родина От координат 1:1:1 до 9:499:15  из Игроки по Анна"
                              " последние доклады сортировка По времени По убыванию");
    c.latestOnly = false;
    const BuildResult off = buildQuery(c, x, on.state);
    EXPECT_EQ(off.description.find("последние"), std::string::npos);
    EXPECT_TRUE(off.state.latest.sql.empty());
    // The value goes in bound, in the subquery too.
    EXPECT_EQ(statement(on.state).sql.find("Анна"), std::string::npos);
}

TEST(LatestOnly, AnArchiveWithoutThePlanetIndexGetsItAndGivesTheSameResult)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    const Chosen s = kSelections[2];
    const RunOutcome before = runResult(db.path(), stateFor(s, SortKey::Metal, SortDirection::Descending, true), &kOwn,
                                        SortKey::Metal, SortDirection::Descending);
    {
        storage::Connection c = storage::Connection::open(db.path());
        c.exec("DROP INDEX IF EXISTS planet_uni_planet");
        ASSERT_FALSE(storage::hasPlanetIndex(c));
    }
    const RunOutcome after = runResult(db.path(), stateFor(s, SortKey::Metal, SortDirection::Descending, true), &kOwn,
                                       SortKey::Metal, SortDirection::Descending);
    EXPECT_EQ(ids(after.result), ids(before.result));
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    EXPECT_TRUE(storage::hasPlanetIndex(c));
}

TEST(LatestOnly, AnArchiveWithTheReportKeyGetsNoPlanetIndex)
{
    test::TempDatabase db;
    test::storeReports(db.path(), variedArchive(true));
    {
        storage::Connection c = storage::Connection::open(db.path());
        c.exec(storage::kReportKeyIndexSql);
        c.exec("DROP INDEX IF EXISTS planet_uni_planet");
    }
    auto pages = [&] {
        storage::Connection c = storage::Connection::openExisting(db.path(), true);
        storage::Statement count = c.prepare("PRAGMA page_count");
        return count.step() ? count.integer(0) : -1;
    };
    const std::int64_t before = pages();
    for (const SortKey k : {SortKey::Metal, SortKey::Time}) {
        const QueryState state = stateFor(kNarrowed[1], k, SortDirection::Descending, true);
        const RunOutcome out = runResult(db.path(), state, &kOwn, k, SortDirection::Descending);
        ASSERT_TRUE(out.ok);
        const std::vector<std::int64_t> got = ids(out.result);
        EXPECT_EQ(std::set<std::int64_t>(got.begin(), got.end()), keptByStatement(db.path(), state));
    }
    EXPECT_EQ(pages(), before); // nothing was written
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    EXPECT_FALSE(storage::hasPlanetIndex(c));
}

} // namespace
} // namespace talvir::browse
