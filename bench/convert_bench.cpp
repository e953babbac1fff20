// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli convert of an old archive (Access, Jet) of 100,000 reports against talvir-cli import of the same
// reports from message pages (four pages of 25,000: a page holds at most 32767 reports), both as whole
// processes into a fresh archive, run in turn so both see the same machine. Target: import_passes (the
// fastest conversion over the fastest import of all four pages) at most 3.
//
// The old archive is made at the start, not committed: the pages are imported into an archive once, and
// that archive is written as a Jet 4 file by jetwrite.py --from-sqlite (a Jet writer for test files; the
// folder holding it is given in TALVIR_JETWRITE). Without it the benchmark says so and does not run.
//
//   TALVIR_JETWRITE=/path/to/jet build/ci/bench/convert_bench
#include "BenchPage.h"
#include "BenchProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 4;
constexpr int kPerPage = 25000;
const char* const kNow = "2026-12-01 00:00:00";

using talvir::bench::runSeconds;

fs::path folder()
{
    return fs::temp_directory_path() / "talvir-convert-bench";
}

std::string pagePath(int k)
{
    return (folder() / ("page-" + std::to_string(k) + ".txt")).string();
}

// All four pages imported into `archive` (removed first); the seconds, negative on a failure.
double importAll(const fs::path& archive)
{
    fs::remove(archive);
    double seconds = 0;
    for (int k = 0; k < kPages; ++k) {
        const double s =
            runSeconds({TALVIR_CLI, "import", "--db", archive.string(), "--uni", "1", "--now", kNow, pagePath(k)});
        if (s < 0)
            return -1;
        seconds += s;
    }
    return seconds;
}

// The pages and the old archive, made once; an empty text when ready, else why not.
const std::string& prepare()
{
    static const std::string why = [] {
        const char* writer = std::getenv("TALVIR_JETWRITE");
        if (!writer || !fs::exists(fs::path(writer) / "jetwrite.py"))
            return std::string("set TALVIR_JETWRITE to the folder that holds jetwrite.py");
        fs::remove_all(folder());
        fs::create_directories(folder());
        for (int k = 0; k < kPages; ++k)
            std::ofstream(pagePath(k), std::ios::binary) << talvir::bench::generatePage(kPerPage, k * kPerPage);
        const fs::path source = folder() / "source.db";
        if (importAll(source) < 0)
            return std::string("talvir-cli import failed");
        const std::string old = (folder() / "old.mdb").string();
        if (runSeconds(
                {"python3", (fs::path(writer) / "jetwrite.py").string(), old, "--from-sqlite", source.string()}) < 0)
            return std::string("jetwrite.py failed");
        return std::string();
    }();
    return why;
}

void BM_ConvertAgainstImport(benchmark::State& state)
{
    if (!prepare().empty()) {
        state.SkipWithError(prepare().c_str());
        return;
    }
    const fs::path imported = folder() / "imported.db";
    const fs::path converted = folder() / "converted.db";
    const std::string old = (folder() / "old.mdb").string();
    double import = 1e9;
    double convert = 1e9;
    for (auto _ : state) {
        const double i = importAll(imported);
        fs::remove(converted);
        const double c = runSeconds({TALVIR_CLI, "convert", "--from", old, "--db", converted.string()});
        if (i < 0 || c < 0) {
            state.SkipWithError("talvir-cli import or convert failed");
            return;
        }
        import = std::min(import, i);
        convert = std::min(convert, c);
        state.SetIterationTime(c);
    }
    state.counters["convert_ms"] = convert * 1000;
    state.counters["import_ms"] = import * 1000;
    state.counters["import_passes"] = convert / import;
}
BENCHMARK(BM_ConvertAgainstImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
