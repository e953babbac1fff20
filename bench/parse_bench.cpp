// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing a pasted page of 1,000 classic reports: reports and bytes per second, and how many plain passes
// over the same text (memmem counting the start markers) one parse costs. Targets: at least 200 MB/s on one
// core, and plain_passes at most 10. No threshold is checked here: read the figures, compare runs.
//
//   build/ci/bench/parse_bench --benchmark_counter_tabular=true
#include "BenchPage.h"
#include "intake/ReportParser.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace talvir;

constexpr int kReports = 1000;
constexpr std::string_view kStartMarker = "Сырьё на ";

const std::string& page()
{
    static const std::string text = bench::generatePage(kReports);
    return text;
}

// The fastest plain pass over the page that finds the reports: memmem counting the start markers.
std::size_t countStartMarkers(std::string_view text)
{
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (const void* hit = memmem(at, static_cast<std::size_t>(end - at), kStartMarker.data(), kStartMarker.size())) {
        ++count;
        at = static_cast<const char*>(hit) + kStartMarker.size();
    }
    return count;
}

const DateTime kNow{2026, 10, 28, 15, 0, 0};

// Each round times one plain pass and one parse, so both see the same machine; the ratio is the fastest
// parse over the fastest plain pass, where a stray interruption counts in neither.
void parsePage(benchmark::State& state, std::size_t threads)
{
    const std::string& text = page();
    double plain = 1e9;
    double fastest = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(countStartMarkers(text));
        auto stop = std::chrono::steady_clock::now();
        plain = std::min(plain, std::chrono::duration<double>(stop - start).count());
        start = std::chrono::steady_clock::now();
        intake::ParseResult result = intake::parseReports(intake::Layout::Classic, text, "1", {}, kNow,
                                                          intake::FieldReading::SinglePass, threads);
        stop = std::chrono::steady_clock::now();
        fastest = std::min(fastest, std::chrono::duration<double>(stop - start).count());
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (!result.ok || result.batch.count != kReports)
            state.SkipWithError("the generated page did not parse");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kReports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["plain_passes"] = fastest / plain;
}

// One core: the target is at least 200 MB/s and at most 10 plain passes.
void BM_ParseClassicPage(benchmark::State& state)
{
    parsePage(state, 1);
}
BENCHMARK(BM_ParseClassicPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// As the program reads a page: in parts side by side, on every core the page is worth (here 256 reports a part).
void BM_ParseClassicPageAllCores(benchmark::State& state)
{
    parsePage(state, 0);
}
BENCHMARK(BM_ParseClassicPageAllCores)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CountStartMarkers(benchmark::State& state)
{
    const std::string& text = page();
    for (auto _ : state)
        benchmark::DoNotOptimize(countStartMarkers(text));
    state.SetItemsProcessed(state.iterations() * kReports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CountStartMarkers)->Unit(benchmark::kMicrosecond);

} // namespace
