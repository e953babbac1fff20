// SPDX-License-Identifier: GPL-3.0-or-later
// Report queries over a 1,000,000-report archive, as "Выполнить" runs them: from the run to the first page
// of the list (the result's order and widths, then its first 51 rows read by ID), a page move ("След"),
// and the memory a result takes per row. Each is set against one raw SQLite pass over the universe's IDs
// and coordinates (SELECT ID, GalaxyID, SolarsystemID, PlanetID FROM planet WHERE Uni = ?), measured in
// the same run: over_raw is the run's time divided by that pass's.
//
// Over 30 days of evenly spread reports the last 24 hours hold 3.3% of the rows and the last 7 hours
// 0.97%, so both windows are measured: the 7-hour one is the query of about 1% of the rows.
//
// The archive is generated once (9 galaxies, 30 days, fixed clock; BenchArchive.h) into $TALVIR_BENCH_ARCHIVE
// or /tmp/talvir-query-bench-v2.mdb and reused while it holds the expected number of reports.
//
//   build/ci/bench/query_bench
//   RawPass                ... rows=1M
//   FullResultByDistance   ... rows=1M over_raw=... bytes_per_row=... kept_bytes_per_row=...
//   PageMove               ... (milliseconds per "След" in the middle of the full result)
//   IndexSpeedup           ... full_over_last24h=... full_over_last7h=...
//   FullResultByProfit     ... over_time=... (the loot-per-hour sort against the time sort)
//   LatestOnlyByTime       ... over_plain=... over_raw=... ("Только последние" over the full result, newest
//   LatestOnlyByDistance   ... over_plain=... over_raw=...  first or nearest first, in turn with the same query
//                                                           without it and with the raw pass)
//   FirstPageFigures       ... (ms for the loot cells and the ▲/▼ query of one page of 51 rows)
//   ByFleetPlain, ByFleet  ... over_plain=... ("По флоту" by the values the list shows, a missing fleet from
//                              the planet's older report, against the stored values alone)
//   FullResultByProfitAtArrival ... over_profit=... ("По добыче в час" with "К прилёту" against without)
#include "BenchArchive.h"
#include "browse/PlanetChanges.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#include "storage/Connection.h"
#include "storage/PlanetIndex.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

using namespace talvir;

constexpr std::int64_t kReports = 1'000'000;
constexpr std::int64_t kUniverse = 1;
const DateTime kNow = *DateTime::make(2026, 6, 30, 12, 0, 0);
const storage::OwnPlanetRow kOwn{"5", "250", "8", "Родина"};
const browse::RaidSetting kRaid{"2", "10", "6", "4"}; // universe speed 2, drive levels
constexpr const char* kPlayer = "Игрок0042";

const std::filesystem::path& archive()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = bench::benchArchive(bench::queryArchivePath(), kReports, 30);
        // An archive generated before the planet index gets it here once, as the first "Только последние" would.
        const auto begin = std::chrono::steady_clock::now();
        storage::Connection probe = storage::Connection::openExisting(path, true);
        if (!storage::hasPlanetIndex(probe)) {
            storage::ensurePlanetIndex(path);
            std::cerr << "planet index made in "
                      << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() << " s\n";
        }
        return path;
    }();
    return file;
}

browse::QueryRequest controls()
{
    // Aggregate initialisation: assigning literals member by member trips a false -Wrestrict in g++ 12 -O2.
    return browse::QueryRequest{
        browse::Selection::All,   "20001", browse::TimeWindow::All, "1",
        browse::FilterKind::None, "",      browse::SortKey::Time,   browse::SortDirection::Descending,
        "[5:250:8] Родина",       0};
}

void explain(const std::string& name, const browse::Query& q)
{
    storage::Connection db = storage::Connection::openExisting(archive(), true);
    storage::Statement plan = db.prepare("EXPLAIN QUERY PLAN " + q.sql);
    plan.bindAll(q.bindings);
    std::cerr << name << ":";
    while (plan.step())
        std::cerr << " [" << plan.text(3) << "]";
    std::cerr << "\n";
}

// Mean seconds per run of the last benchmark of each kind, for the ratios.
double g_rawSeconds = 0;
double g_fullSeconds = 0;
double g_daySeconds = 0;
double g_sevenHoursSeconds = 0;
double g_timeSeconds = 0;
double g_profitSeconds = 0;
double g_fleetPlainSeconds = 0;

constexpr std::size_t kPageRows = 51; // the list's page with PageSize 50

// One pass over the universe's IDs and coordinates, every value read: its seconds, and its rows in `rows`.
double rawPassSeconds(std::int64_t& rows)
{
    const auto begin = std::chrono::steady_clock::now();
    storage::Connection db = storage::Connection::openExisting(archive(), true);
    storage::Statement pass = db.prepare("SELECT ID, GalaxyID, SolarsystemID, PlanetID FROM planet WHERE Uni = ?");
    pass.bind(1, kUniverse);
    rows = 0;
    std::int64_t sum = 0;
    while (pass.step()) {
        sum += pass.integer(0) + pass.integer(1) + pass.integer(2) + pass.integer(3);
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The yardstick: the raw pass.
void RawPass(benchmark::State& state)
{
    std::int64_t rows = 0;
    double seconds = 0;
    for (auto _ : state)
        seconds += rawPassSeconds(rows);
    g_rawSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
}

// From "Выполнить" to the first page: the result's order and widths, then its first page read by ID.
double runFirstPage(benchmark::State& state, const browse::QueryRequest& c, const browse::QueryState& q,
                    const std::string& name, const std::optional<browse::ArrivalClock>& arrival = std::nullopt)
{
    explain(name, browse::statement(q));
    std::size_t rows = 0, peak = 0, kept = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const browse::RunOutcome out =
            browse::runResult(archive(), q, &kOwn, c.sortKey, c.sortDirection, kRaid, arrival);
        if (!out.ok) {
            state.SkipWithError("nothing found");
            return 0;
        }
        const browse::PageRows page = browse::readPage(archive(), out.result, 0, kPageRows);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        rows = out.result.size();
        peak = out.result.peakBytes();
        kept = out.result.memoryBytes();
        benchmark::DoNotOptimize(page.rows.field(0, 78).data());
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["bytes_per_row"] = static_cast<double>(peak) / static_cast<double>(rows);
    state.counters["kept_bytes_per_row"] = static_cast<double>(kept) / static_cast<double>(rows);
    state.counters["share_of_archive"] = static_cast<double>(rows) / static_cast<double>(kReports);
    if (g_rawSeconds > 0)
        state.counters["over_raw"] = mean / g_rawSeconds;
    return mean;
}

browse::QueryState queryState(const browse::QueryRequest& c)
{
    browse::QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = std::to_string(kUniverse);
    x.now = kNow;
    return browse::buildQuery(c, x, browse::QueryState{}).state;
}

double runQuery(benchmark::State& state, const browse::QueryRequest& c, const std::string& name)
{
    return runFirstPage(state, c, queryState(c), name);
}

void FullResultByDistance(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Distance;
    c.sortDirection = browse::SortDirection::Ascending;
    g_fullSeconds = runQuery(state, c, "full result by distance");
}

void FullResultByTime(benchmark::State& state)
{
    g_timeSeconds = runQuery(state, controls(), "full result by time");
}

// "По добыче в час": the pass reads the resources too and sorts by the loot per hour of every row.
void FullResultByProfit(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Profit;
    const double mean = runQuery(state, c, "full result by loot per hour");
    g_profitSeconds = mean;
    if (g_timeSeconds > 0)
        state.counters["over_time"] = mean / g_timeSeconds;
}

// The same with "К прилёту": the pass reads the levels too, and a row without buildings asks the planet's
// index for the older report that has them.
void FullResultByProfitAtArrival(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Profit;
    c.atArrival = true;
    const double mean =
        runFirstPage(state, c, queryState(c), "loot per hour on arrival", browse::ArrivalClock{kNow, 0});
    if (g_profitSeconds > 0)
        state.counters["over_profit"] = mean / g_profitSeconds;
}

// "По флоту" by the stored values alone, the order without the older reports.
void ByFleetPlain(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Fleet;
    browse::QueryState q = queryState(c);
    q.order.sql = " ORDER BY AssaultPower DESC";
    g_fleetPlainSeconds = runFirstPage(state, c, q, "by stored fleet");
}

void ByFleet(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Fleet;
    const double mean = runQuery(state, c, "by fleet as the list shows it");
    if (g_fleetPlainSeconds > 0)
        state.counters["over_plain"] = mean / g_fleetPlainSeconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "Только последние" over the whole archive in the order of `c`, against the same query without it (over_plain)
// and against the raw pass (over_raw), the three measured in turn each round, so a slow phase of the machine
// weighs on all of them alike: the medians of the rounds' ratios. The time shown is that of "Только последние".
void latestInTurn(benchmark::State& state, browse::QueryRequest c)
{
    c.latestOnly = false;
    const browse::QueryState plainState = queryState(c);
    browse::QueryRequest latest = c;
    latest.latestOnly = true;
    const browse::QueryState latestState = queryState(latest);
    auto firstPage = [&](const browse::QueryState& q, browse::RunOutcome& out) {
        const auto begin = std::chrono::steady_clock::now();
        out = browse::runResult(archive(), q, &kOwn, c.sortKey, c.sortDirection, kRaid);
        if (out.ok)
            benchmark::DoNotOptimize(browse::readPage(archive(), out.result, 0, kPageRows).rows.size());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    std::vector<double> overPlain, overRaw, plainMs, rawMs;
    browse::RunOutcome kept;
    for (auto _ : state) {
        std::int64_t rawRows = 0;
        browse::RunOutcome all;
        const double raw = rawPassSeconds(rawRows);
        const double plain = firstPage(plainState, all);
        const double seconds = firstPage(latestState, kept);
        if (!all.ok || !kept.ok) {
            state.SkipWithError("nothing found");
            return;
        }
        state.SetIterationTime(seconds);
        overPlain.push_back(seconds / plain);
        overRaw.push_back(seconds / raw);
        plainMs.push_back(plain * 1000);
        rawMs.push_back(raw * 1000);
    }
    const auto rows = static_cast<double>(kept.result.size());
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = static_cast<double>(kept.result.peakBytes()) / rows;
    state.counters["over_plain"] = median(overPlain);
    state.counters["over_raw"] = median(overRaw);
    state.counters["plain_ms"] = median(plainMs);
    state.counters["raw_ms"] = median(rawMs);
}

// "Только последние" newest first.
void LatestOnlyByTime(benchmark::State& state)
{
    latestInTurn(state, controls());
}

// "Только последние" nearest first.
void LatestOnlyByDistance(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Distance;
    c.sortDirection = browse::SortDirection::Ascending;
    latestInTurn(state, c);
}

// What a page adds on the reports tab: its rows read by ID with their loot cells, then the ▲/▼ query.
void FirstPageFigures(benchmark::State& state)
{
    const browse::QueryRequest c = controls();
    const browse::RunOutcome out =
        browse::runResult(archive(), queryState(c), &kOwn, c.sortKey, c.sortDirection, kRaid);
    if (!out.ok) {
        state.SkipWithError("nothing found");
        return;
    }
    double rowsSeconds = 0, changesSeconds = 0, filledSeconds = 0;
    for (auto _ : state) {
        storage::Connection db = storage::Connection::openExisting(archive(), true);
        const auto begin = std::chrono::steady_clock::now();
        const browse::PageRows page = browse::readPage(db, out.result, 0, kPageRows);
        const auto middle = std::chrono::steady_clock::now();
        const auto changes = browse::planetChanges(db, page.rows);
        const auto end = std::chrono::steady_clock::now();
        const auto filled = browse::olderSections(db, page.rows); // already in the page: measured on its own
        const auto last = std::chrono::steady_clock::now();
        rowsSeconds += std::chrono::duration<double>(middle - begin).count();
        changesSeconds += std::chrono::duration<double>(end - middle).count();
        filledSeconds += std::chrono::duration<double>(last - end).count();
        benchmark::DoNotOptimize(changes.data());
        benchmark::DoNotOptimize(filled.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["page_ms"] = rowsSeconds / n * 1000;
    state.counters["changes_ms"] = changesSeconds / n * 1000;
    state.counters["filled_ms"] = filledSeconds / n * 1000; // the sections the rows lack, of page_ms
}

void DistanceLimited(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.selectionMode = browse::Selection::Distance;
    runQuery(state, c, "distance below 20001");
}

void Last24Hours(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.timeMode = browse::TimeWindow::Hours;
    c.timeAmount = "24";
    g_daySeconds = runQuery(state, c, "last 24 hours");
}

// About 1% of the archive: 7 of its 720 hours.
void Last7Hours(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.timeMode = browse::TimeWindow::Hours;
    c.timeAmount = std::to_string(7); // a one-letter literal here trips a false -Wrestrict in g++ 12 -O2
    g_sevenHoursSeconds = runQuery(state, c, "last 7 hours");
}

void OnePlayer(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.filterKind = browse::FilterKind::Players;
    c.filterValue = kPlayer;
    runQuery(state, c, "one player");
}

// How many times faster each index-served window is than the full result, from the measurements above.
void IndexSpeedup(benchmark::State& state)
{
    for (auto _ : state) {
        if (g_fullSeconds == 0 || g_daySeconds == 0 || g_sevenHoursSeconds == 0)
            state.SkipWithError("run FullResultByDistance, Last24Hours and Last7Hours first");
    }
    if (g_daySeconds > 0)
        state.counters["full_over_last24h"] = g_fullSeconds / g_daySeconds;
    if (g_sevenHoursSeconds > 0)
        state.counters["full_over_last7h"] = g_fullSeconds / g_sevenHoursSeconds;
}

// "След" in the middle of the full result sorted by distance: one page of 51 rows read by ID.
void PageMove(benchmark::State& state)
{
    browse::QueryRequest c = controls();
    c.sortKey = browse::SortKey::Distance;
    c.sortDirection = browse::SortDirection::Ascending;
    const browse::RunOutcome out = browse::runResult(archive(), queryState(c), &kOwn, c.sortKey, c.sortDirection);
    if (!out.ok) {
        state.SkipWithError("nothing found");
        return;
    }
    std::size_t first = out.result.size() / 2;
    for (auto _ : state) {
        const browse::PageRows page = browse::readPage(archive(), out.result, first, kPageRows);
        benchmark::DoNotOptimize(page.rows.field(0, 78).data());
        first += kPageRows;
    }
}

BENCHMARK(RawPass)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(FullResultByDistance)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(FullResultByTime)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(DistanceLimited)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(Last24Hours)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(Last7Hours)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(OnePlayer)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(PageMove)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(FullResultByProfit)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(LatestOnlyByTime)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(LatestOnlyByDistance)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
BENCHMARK(FirstPageFigures)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(FullResultByProfitAtArrival)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ByFleetPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ByFleet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(IndexSpeedup)->Iterations(1);

} // namespace
