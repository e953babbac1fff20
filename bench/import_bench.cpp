// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli import as a script runs it, the whole process, against its baselines run in turn with it in every
// round (this machine has slow phases): 10,000 new reports (the parse benchmark's page, dated October 2026,
// after every stored report; coordinates over all 9 galaxies, 499 systems and 15 positions) into a fresh copy
// of an archive of 1,000,000 and of 3,000,000 reports against the same import into an empty archive; the import
// into an empty archive against talvir-cli parse of the same page with its output written to a file; and 32,767
// reports into an empty archive, per report, against 10,000. Each counter is the median of the rounds' ratios;
// the *_ms counters are the medians of the times.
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
//   ImportInto3M      ... import_ms empty_ms over_empty_3m   (target at most 2)
//   ImportOverParse   ... import_ms parse_ms over_parse      (target at most 4)
//   Import32kPerReport ... per_report_us_32k per_report_us_10k per_report_32k_over_10k (target at most 1.2)
#include "BenchArchive.h"
#include "BenchPage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

void intoArchive(benchmark::State& state, const fs::path& source, const char* ratioName)
{
    const fs::path work = benchDir() / "talvir-import-bench-work.mdb";
    const fs::path empty = benchDir() / "talvir-import-bench-empty.mdb";
    page(10000);
    Pair pair;
    const bool ok = pairedRounds(
        state,
        [&] {
            freshCopy(source, work);
            removeArchive(empty);
        },
        [&] { return importSeconds(work, 10000); }, [&] { return importSeconds(empty, 10000); }, pair);
    removeArchive(work);
    removeArchive(empty);
    if (!ok)
        return;
    state.counters["import_ms"] = median(pair.measured) * 1000;
    state.counters["empty_ms"] = median(pair.baseline) * 1000;
    state.counters[ratioName] = median(pair.ratio);
}

void ImportInto1M(benchmark::State& state)
{
    intoArchive(state, archive1M(), "over_empty_1m");
}
BENCHMARK(ImportInto1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void ImportInto3M(benchmark::State& state)
{
    intoArchive(state, archive3M(), "over_empty_3m");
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
