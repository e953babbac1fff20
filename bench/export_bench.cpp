// SPDX-License-Identifier: GPL-3.0-or-later
// The whole result of 1,000,000 reports leaving the program, sorted by time: talvir-cli query as a script
// runs it (the whole process, tsv and csv, output to a file) and the window's "Экспорт списка…" (the run and
// the CSV writer in a process of its own), each against `sqlite3 -separator $'\t'` printing the same columns
// in the same order from the same archive, the distance, the loot, the transports, the loot per hour and the
// sections computed in its own SQL (kBaselineSql), run in turn with it so both see the same machine. Its lines
// are those of talvir-cli's tsv but for the loot per hour of the few rows whose figure ends in exactly a half
// (SQLite rounds it away from zero, the program to the even neighbour). Peak memory is the process's maximum
// resident set (wait4). Targets: over_sqlite (the fastest run over the fastest baseline) at most 3, peak_mb
// under 64.
//
// The reports are those of the query benchmark's archive ($TALVIR_BENCH_ARCHIVE, else the newest of
// /tmp/talvir-query-bench-v2.mdb and -v1.mdb, which query_bench generates when none is there; it is never
// changed). They are copied once into /tmp/talvir-export-bench.mdb with the universe row the loot per hour
// needs (speed 2, combustion level 10), and the copy is reused while it is newer than its source.
//
//   build/ci/bench/export_bench
//   TALVIR_BENCH_CLI=/path/to/an/older/talvir-cli build/ci/bench/export_bench --benchmark_filter=Query
//   QueryTsv       cli_ms=… sqlite_ms=… over_sqlite=… peak_mb=…
//   QueryCsv       (the same with --format csv)
//   WindowExport   export_ms=… sqlite_ms=… over_sqlite=… peak_mb=…
#include "BenchProcess.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultExport.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"
#include "storage/UniverseStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace talvir;

const fs::path kCopy = "/tmp/talvir-export-bench.mdb";
const fs::path kBaselineFile = "/tmp/talvir-export-bench.sql";
const fs::path kOutput = "/tmp/talvir-export-bench.out";
const storage::OwnPlanetRow kOwn{"5", "250", "8", ""};
const char* const kNow = "2026-06-30 12:00:00";

// The same columns from own planet 5:250:8 in universe 1 (speed 2; a large transport at combustion level 10
// flies 15000): the distance d, the loot (half of s, halves to the even neighbour), the transports (25000
// each, rounded up), the loot per hour of the round trip at 100 %, the sections, the empty sender, and the
// counted fleet and defence, each the report's own or its planet's newest older report's, with that report's ID.
const char* const kBaselineSql = R"(SELECT ID, d, GalaxyID, SolarsystemID, PlanetID, PlanetName, nic, metka,
 Metal, Crystal, Deuterium, Energy, CAST(AssaultPower AS INTEGER), CAST(DefencePower AS INTEGER),
 substr(date, 9, 2) || '.' || substr(date, 6, 2) || '.' || substr(date, 1, 4) || substr(date, 11),
 s / 2 + s % 2 * (s / 2 % 2), (s + 49999) / 50000,
 iif(s > 0, CAST(round(s / 2.0 / (2 * round((3500 * sqrt(10.0 * d / 15000) + 10) / 2) / 3600)) AS INTEGER), '--'),
 iif(HasFleet OR HasDefence OR HasBuildings OR HasResearch,
     iif(HasFleet, 'f', '') || iif(HasDefence, 'd', '') || iif(HasBuildings, 'b', '') || iif(HasResearch, 't', ''),
     '-'),
 '',
 iif(HasFleet, CAST(AssaultPower AS INTEGER),
     ifnull((SELECT CAST(o.AssaultPower AS INTEGER) FROM planet AS o WHERE o.ID = fo), '?')), ifnull(fo, ''),
 iif(HasDefence, CAST(DefencePower AS INTEGER),
     ifnull((SELECT CAST(o.DefencePower AS INTEGER) FROM planet AS o WHERE o.ID = do), '?')), ifnull(do, '')
FROM (SELECT *, Metal + Crystal + Deuterium AS s,
        iif(HasFleet, NULL, (SELECT q.ID FROM planet AS q WHERE q.Uni = planet.Uni AND q.GalaxyID = planet.GalaxyID
            AND q.SolarsystemID = planet.SolarsystemID AND q.PlanetID = planet.PlanetID
            AND q.PlanetName = planet.PlanetName AND q.date < planet.date AND q.HasFleet
            ORDER BY q.date DESC, q.ID DESC LIMIT 1)) AS fo,
        iif(HasDefence, NULL, (SELECT q.ID FROM planet AS q WHERE q.Uni = planet.Uni AND q.GalaxyID = planet.GalaxyID
            AND q.SolarsystemID = planet.SolarsystemID AND q.PlanetID = planet.PlanetID
            AND q.PlanetName = planet.PlanetName AND q.date < planet.date AND q.HasDefence
            ORDER BY q.date DESC, q.ID DESC LIMIT 1)) AS do,
        CASE WHEN GalaxyID <> 5 THEN abs(GalaxyID - 5) * 20000
             WHEN SolarsystemID <> 250 THEN abs(SolarsystemID - 250) * 95 + 2700
             WHEN PlanetID <> 8 THEN abs(PlanetID - 8) * 5 + 1000 ELSE 5 END AS d
      FROM planet WHERE Uni = 1)
ORDER BY date, ID;
)";

using Run = bench::ProcessRun;

// `argv` with standard output into kOutput.
Run runProcess(const std::vector<std::string>& argv, const fs::path& input = "/dev/null")
{
    return bench::runProcess(argv, kOutput.string(), input.string());
}

fs::path sourceArchive()
{
    if (const char* env = std::getenv("TALVIR_BENCH_ARCHIVE"); env && *env)
        return env;
    for (const char* candidate : {"/tmp/talvir-query-bench-v2.mdb", "/tmp/talvir-query-bench-v1.mdb"})
        if (fs::exists(candidate))
            return candidate;
    std::cerr << "generating the query benchmark's archive ...\n";
    runProcess({TALVIR_QUERY_BENCH, "--benchmark_filter=RawPass"});
    for (const char* candidate : {"/tmp/talvir-query-bench-v2.mdb", "/tmp/talvir-query-bench-v1.mdb"})
        if (fs::exists(candidate))
            return candidate;
    return {};
}

// The copy with its universe row, made once; empty when there is no archive to copy.
const fs::path& archive()
{
    static const fs::path file = []() -> fs::path {
        const fs::path source = sourceArchive();
        if (source.empty() || !fs::exists(source))
            return {};
        if (!fs::exists(kCopy) || fs::last_write_time(kCopy) < fs::last_write_time(source)) {
            std::cerr << "copying " << source << " to " << kCopy << " ...\n";
            fs::copy_file(source, kCopy, fs::copy_options::overwrite_existing);
            storage::UniverseStore(kCopy).insertUniverse({"1", "2", "10", "6", "4", "0"}, {});
        }
        std::ofstream(kBaselineFile) << kBaselineSql;
        return kCopy;
    }();
    return file;
}

Run baseline()
{
    return runProcess({"sqlite3", "-separator", "\t", archive().string()}, kBaselineFile);
}

// $TALVIR_BENCH_CLI runs another build of talvir-cli (an earlier version, for the figures before a change).
std::string cli()
{
    const char* env = std::getenv("TALVIR_BENCH_CLI");
    return env && *env ? env : TALVIR_CLI;
}

std::vector<std::string> queryArgs(const char* format)
{
    return {cli(),         "query",    "--db", archive().string(), "--uni", "1",     "--own", "5:250:8",  "--select",
            "all",         "--time",   "all",  "--sort",           "time",  "--now", kNow,    "--format", format,
            "--direction", "ascending"};
}

// The window's export: the run as "Выполнить" makes it, then the CSV writer of "Экспорт списка…" into a file,
// in a child process so that its peak memory is its own.
Run windowExport()
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            browse::QueryRequest c{browse::Selection::All,
                                   "1",
                                   browse::TimeWindow::All,
                                   "1",
                                   browse::FilterKind::None,
                                   "",
                                   browse::SortKey::Time,
                                   browse::SortDirection::Ascending,
                                   "[5:250:8] ",
                                   0,
                                   false};
            browse::QueryContext x;
            x.ownPlanets = {kOwn};
            x.universe = "1";
            x.now = *DateTime::parseSql(kNow);
            const browse::RunOutcome out =
                browse::runResult(archive(), browse::buildQuery(c, x, browse::QueryState{}).state, &kOwn,
                                  browse::SortKey::Time, browse::SortDirection::Ascending, {"2", "10", "6", "4"});
            std::FILE* file = std::fopen(kOutput.c_str(), "wb");
            storage::Connection connection = storage::Connection::openExisting(archive(), true);
            const browse::CsvOutcome written = browse::writeResultCsv(
                connection, out.result, 0, out.result.size(),
                [&](std::string_view text) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); },
                [](std::size_t) { return true; });
            code = out.ok && written.end == browse::CsvEnd::Written && std::fclose(file) == 0 ? 0 : 1;
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    Run run;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// Each round runs the baseline, then the program; the figures are the fastest of each and the largest peak.
template <class Program> void againstSqlite(benchmark::State& state, Program program, const char* name)
{
    if (archive().empty()) {
        state.SkipWithError("no benchmark archive");
        return;
    }
    double sqlite = 1e9, ours = 1e9, peak = 0;
    for (auto _ : state) {
        const Run b = baseline();
        const Run p = program();
        if (b.seconds < 0 || p.seconds < 0) {
            state.SkipWithError("sqlite3 or the export failed");
            return;
        }
        sqlite = std::min(sqlite, b.seconds);
        ours = std::min(ours, p.seconds);
        peak = std::max(peak, p.peakMb);
        state.SetIterationTime(p.seconds);
    }
    state.counters[name] = ours * 1000;
    state.counters["sqlite_ms"] = sqlite * 1000;
    state.counters["over_sqlite"] = ours / sqlite;
    state.counters["peak_mb"] = peak;
}

void BM_QueryTsv(benchmark::State& state)
{
    againstSqlite(
        state, [] { return runProcess(queryArgs("tsv")); }, "cli_ms");
}
BENCHMARK(BM_QueryTsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QueryCsv(benchmark::State& state)
{
    againstSqlite(
        state, [] { return runProcess(queryArgs("csv")); }, "cli_ms");
}
BENCHMARK(BM_QueryCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowExport(benchmark::State& state)
{
    againstSqlite(state, windowExport, "export_ms");
}
BENCHMARK(BM_WindowExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
