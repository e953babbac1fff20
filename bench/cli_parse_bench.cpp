// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli parse of a 10,000-report page (13.5 MB) as a script runs it: the whole process, JSON written to
// a file, against one `grep -c 'Сырьё на '` over the same file, its count written to a file too (with its
// output on /dev/null GNU grep stops at the first match and reads almost nothing), run in turn with it so both
// see the same machine. Target: grep_passes (the fastest parse over the fastest grep) at most 10. Also the
// same page with LF line ends, as a page saved on Linux has them.
//
//   build/ci/bench/cli_parse_bench
#include "BenchPage.h"
#include "BenchProcess.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kReports = 10000;

// The page written once into the temporary directory, with CR LF or with LF line ends.
const fs::path& pageFile(bool lineFeedsOnly)
{
    static const auto write = [](bool lf) {
        std::string text = talvir::bench::generatePage(kReports);
        if (lf)
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        const fs::path path = fs::temp_directory_path() / (lf ? "talvir-cli-bench-lf.txt" : "talvir-cli-bench.txt");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    static const fs::path crlf = write(false);
    static const fs::path lf = write(true);
    return lineFeedsOnly ? lf : crlf;
}

using talvir::bench::runSeconds;

void parseWholeProcess(benchmark::State& state, bool lineFeedsOnly)
{
    const std::string file = pageFile(lineFeedsOnly).string();
    double grep = 1e9;
    double parse = 1e9;
    for (auto _ : state) {
        const double g = runSeconds({"grep", "-c", "Сырьё на ", file});
        const double p = runSeconds({TALVIR_CLI, "parse", file});
        if (g < 0 || p < 0) {
            state.SkipWithError("grep or talvir-cli parse failed");
            return;
        }
        grep = std::min(grep, g);
        parse = std::min(parse, p);
        state.SetIterationTime(p);
    }
    state.counters["parse_ms"] = parse * 1000;
    state.counters["grep_ms"] = grep * 1000;
    state.counters["grep_passes"] = parse / grep;
}

void BM_CliParse(benchmark::State& state)
{
    parseWholeProcess(state, false);
}
BENCHMARK(BM_CliParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_CliParseLineFeeds(benchmark::State& state)
{
    parseWholeProcess(state, true);
}
BENCHMARK(BM_CliParseLineFeeds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
