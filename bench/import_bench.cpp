// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli import as a script runs it, the whole process, against its baselines run in turn with it in every
// round (this machine has slow phases): 10,000 new reports (the parse benchmark's page, dated October 2026,
// after every stored report; coordinates over all 9 galaxies, 499 systems and 15 positions) into a fresh copy
// of an archive of 1,000,000 and of 3,000,000 reports against the same import into an empty archive; the import
// into an empty archive against talvir-cli parse of the same page with its output written to a file; and 32,767
// reports into an empty archive, per report, against 10,000. Each counter is the median of the rounds' ratios;
// the *_ms counters are the medians of the times.
//
// The floor beside the imports into the large archives, in the same rounds: a plain SQLite insert of the same
// 10,000 rows (converted to the columns' values beforehand, one statement prepared once, one BEGIN IMMEDIATE
// transaction, synchronous FULL, journal_mode DELETE, the same 256 MiB cache, the archive's own indexes and
// unique key, no duplicate check) into an empty archive and into another fresh copy of the large one, timed
// from opening the file to closing it. plain_1m_over_empty is what the archive's size costs SQLite itself;
// over_plain_1m is ours over the floor at that size (the process, the parse and the check included).
//
// The files lie on a real disk, so page writes and syncs count: $TALVIR_BENCH_DIR, else /tmp (on /dev/vda
// here). The copy of an archive and its sync are not timed. The 1,000,000-report archive is the query
// benchmark's (BenchArchive.h, generated when missing); the 3,000,000-report one is generated once, by the same
// generator at the same rate of reports over the 90 days before 2026-06-30 12:00, into
// $TALVIR_BENCH_DIR/talvir-import-bench-3m-v1.mdb (about 1.3 GB) and reused. $TALVIR_BENCH_CLI runs another
// talvir-cli ($TALVIR_BENCH_ARCHIVE and $TALVIR_BENCH_3M another archive) for figures before a change.
//
//   build/ci/bench/import_bench
//   ImportInto1M      ... import_ms empty_ms over_empty_1m   (target at most 1.5)
//                         plain_ms plain_empty_ms plain_1m_over_empty over_plain_1m empty_over_plain
//   ImportInto3M      ... import_ms empty_ms over_empty_3m   (target at most 2), the same plain_* for 3m
//   ImportOverParse   ... import_ms parse_ms over_parse      (target at most 4)
//   Import32kPerReport ... per_report_us_32k per_report_us_10k per_report_32k_over_10k (target at most 1.2)
#include "BenchArchive.h"
#include "BenchPage.h"
#include "BenchProcess.h"
#include "intake/ReportParser.h"
#include "storage/ColumnValues.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 7;
constexpr const char* kNow = "2026-10-29 00:00:00"; // the page's "10-DD" dates read as October 2026

fs::path benchDir()
{
    if (const char* env = std::getenv("TALVIR_BENCH_DIR"); env && *env)
        return env;
    return fs::temp_directory_path();
}

const fs::path& page(int reports)
{
    static const auto write = [](int n) {
        const fs::path path = benchDir() / ("talvir-import-bench-" + std::to_string(n) + ".txt");
        std::ofstream(path, std::ios::binary) << talvir::bench::generatePage(n);
        return path;
    };
    static const fs::path small = write(10000);
    static const fs::path large = write(32767);
    return reports == 10000 ? small : large;
}

const fs::path& archive1M()
{
    static const fs::path file = talvir::bench::benchArchive(talvir::bench::queryArchivePath(), 1'000'000, 30);
    return file;
}

const fs::path& archive3M()
{
    static const fs::path file = [] {
        if (const char* env = std::getenv("TALVIR_BENCH_3M"); env && *env)
            return fs::path(env);
        return talvir::bench::benchArchive(benchDir() / "talvir-import-bench-3m-v1.mdb", 3'000'000, 90);
    }();
    return file;
}

void syncFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A file of the archive's name without its journal or lock beside it.
void removeArchive(const fs::path& file)
{
    for (const char* suffix : {"", "-journal", ".lock"})
        fs::remove(file.string() + suffix);
}

// `source` copied to `target` and synced, so the timed run writes only its own pages.
void freshCopy(const fs::path& source, const fs::path& target)
{
    removeArchive(target);
    fs::copy_file(source, target);
    syncFile(target);
}

// Seconds from start to end of `argv` with its standard output in `output`; negative when it failed.
double runSeconds(const std::vector<std::string>& argv, const std::string& output = "/dev/null")
{
    return talvir::bench::runProcess(argv, output).seconds;
}

// The built talvir-cli, or $TALVIR_BENCH_CLI (another build, for figures before and after a change).
std::string cli()
{
    const char* env = std::getenv("TALVIR_BENCH_CLI");
    return env && *env ? env : TALVIR_CLI;
}

double importSeconds(const fs::path& archive, int reports)
{
    return runSeconds({cli(), "import", "--db", archive.string(), "--uni", "1", "--now", kNow, page(reports).string()});
}

// The floor: the same rows inserted by a plain SQLite program under the same rules (rollback journal, a sync
// at commit, one BEGIN IMMEDIATE transaction, the same cache, the archive's own indexes and unique key), with
// the texts converted to the columns' values beforehand, one statement prepared once and no duplicate check.
using TypedRow = std::array<talvir::storage::Value, talvir::intake::kFieldCount>;

const std::vector<TypedRow>& typedRows()
{
    static const std::vector<TypedRow> rows = [] {
        std::ostringstream text;
        text << std::ifstream(page(10000), std::ios::binary).rdbuf();
        const auto parsed = talvir::intake::parseReports(talvir::intake::Layout::Classic, text.str(), "1", {},
                                                         *talvir::DateTime::parseSql(kNow));
        std::vector<TypedRow> out;
        for (const auto& record : parsed.batch.records) {
            TypedRow& row = out.emplace_back();
            for (int j = 1; j <= talvir::intake::kFieldCount; ++j)
                row[static_cast<std::size_t>(j - 1)] =
                    talvir::storage::columnValue(talvir::storage::reportColumnKind(j), record.at(j)).value();
        }
        return out;
    }();
    return rows;
}

std::string plainInsertSql()
{
    std::string columns, marks;
    for (int j = 1; j <= talvir::intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", " : "") + std::string(talvir::intake::columnName(j));
        marks += j > 1 ? ", ?" : "?";
    }
    return "INSERT INTO planet (" + columns + ") VALUES (" + marks + ")";
}

// Seconds to open `file`, insert typedRows() and commit; negative when a step failed.
double plainSeconds(const fs::path& file)
{
    const auto& rows = typedRows();
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-262144;"
                     " BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, plainInsertSql().c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        for (int j = 0; j < talvir::intake::kFieldCount; ++j) {
            const auto& value = rows[i][static_cast<std::size_t>(j)];
            if (const auto* n = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(insert, j + 1, *n);
            else if (const auto* x = std::get_if<double>(&value))
                sqlite3_bind_double(insert, j + 1, *x);
            else if (const auto* t = std::get_if<std::string>(&value))
                sqlite3_bind_text(insert, j + 1, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, j + 1);
        }
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
}

// An empty archive as the program makes one, for the floor's empty case (made untimed).
void emptyArchive(const fs::path& file)
{
    removeArchive(file);
    if (!talvir::storage::prepareDatabase(file).ok)
        throw std::runtime_error("cannot create " + file.string());
    syncFile(file);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One timed run and its baseline per round, in turn; `prepare` sets up the round's files, untimed.
struct Pair
{
    std::vector<double> measured, baseline, ratio;
};

template <class Prepare, class Measured, class Baseline>
bool pairedRounds(benchmark::State& state, Prepare prepare, Measured measured, Baseline baseline, Pair& out)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const double b = baseline();
        const double m = measured();
        if (b <= 0 || m <= 0) {
            state.SkipWithError("talvir-cli failed");
            return false;
        }
        out.measured.push_back(m);
        out.baseline.push_back(b);
        out.ratio.push_back(m / b);
        state.SetIterationTime(m);
    }
    return true;
}

// Per round, in turn: ours into the empty archive and into a fresh copy of `source`, then the plain floor into
// an empty archive and into another fresh copy. `size` names the counters ("1m", "3m").
void intoArchive(benchmark::State& state, const fs::path& source, const std::string& size)
{
    const fs::path work = benchDir() / "talvir-import-bench-work.mdb";
    const fs::path empty = benchDir() / "talvir-import-bench-empty.mdb";
    page(10000);
    typedRows();
    std::vector<double> ours, oursEmpty, plain, plainEmpty, overEmpty, plainOverEmpty, overPlain, emptyOverPlain;
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(source, work);
        removeArchive(empty);
        state.ResumeTiming();
        const double e = importSeconds(empty, 10000);
        const double m = importSeconds(work, 10000);
        state.PauseTiming();
        freshCopy(source, work);
        emptyArchive(empty);
        const double pe = plainSeconds(empty);
        const double p = plainSeconds(work);
        state.ResumeTiming();
        if (e <= 0 || m <= 0 || pe <= 0 || p <= 0) {
            state.SkipWithError("talvir-cli or the plain insert failed");
            break;
        }
        ours.push_back(m);
        oursEmpty.push_back(e);
        plain.push_back(p);
        plainEmpty.push_back(pe);
        overEmpty.push_back(m / e);
        plainOverEmpty.push_back(p / pe);
        overPlain.push_back(m / p);
        emptyOverPlain.push_back(e / pe);
        state.SetIterationTime(m);
    }
    removeArchive(work);
    removeArchive(empty);
    if (ours.size() != static_cast<std::size_t>(state.iterations()))
        return;
    state.counters["import_ms"] = median(ours) * 1000;
    state.counters["empty_ms"] = median(oursEmpty) * 1000;
    state.counters["over_empty_" + size] = median(overEmpty);
    state.counters["plain_ms"] = median(plain) * 1000;
    state.counters["plain_empty_ms"] = median(plainEmpty) * 1000;
    state.counters["plain_" + size + "_over_empty"] = median(plainOverEmpty);
    state.counters["over_plain_" + size] = median(overPlain);
    state.counters["empty_over_plain"] = median(emptyOverPlain);
}

void ImportInto1M(benchmark::State& state)
{
    intoArchive(state, archive1M(), "1m");
}
BENCHMARK(ImportInto1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void ImportInto3M(benchmark::State& state)
{
    intoArchive(state, archive3M(), "3m");
}
BENCHMARK(ImportInto3M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void ImportOverParse(benchmark::State& state)
{
    const fs::path empty = benchDir() / "talvir-import-bench-empty.mdb";
    const fs::path json = benchDir() / "talvir-import-bench-parse.json";
    page(10000);
    Pair pair;
    const bool ok = pairedRounds(
        state, [&] { removeArchive(empty); }, [&] { return importSeconds(empty, 10000); },
        [&] {
            return runSeconds({cli(), "parse", page(10000).string()}, json.string());
        },
        pair);
    removeArchive(empty);
    fs::remove(json);
    if (!ok)
        return;
    state.counters["import_ms"] = median(pair.measured) * 1000;
    state.counters["parse_ms"] = median(pair.baseline) * 1000;
    state.counters["over_parse"] = median(pair.ratio);
}
BENCHMARK(ImportOverParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void Import32kPerReport(benchmark::State& state)
{
    const fs::path small = benchDir() / "talvir-import-bench-empty.mdb";
    const fs::path large = benchDir() / "talvir-import-bench-32k.mdb";
    page(10000);
    Pair pair;
    const bool ok = pairedRounds(
        state,
        [&] {
            removeArchive(small);
            removeArchive(large);
        },
        [&] { return importSeconds(large, 32767) / 32767; }, [&] { return importSeconds(small, 10000) / 10000; }, pair);
    removeArchive(small);
    removeArchive(large);
    if (!ok)
        return;
    state.counters["per_report_us_32k"] = median(pair.measured) * 1e6;
    state.counters["per_report_us_10k"] = median(pair.baseline) * 1e6;
    state.counters["per_report_32k_over_10k"] = median(pair.ratio);
}
BENCHMARK(Import32kPerReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

} // namespace
