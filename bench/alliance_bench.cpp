// SPDX-License-Identifier: GPL-3.0-or-later
// Alliance statistics: a page of 1,000 players with a plain tag (members per second), and tags that
// backtrack without end, which must give up on the work limit in well under a second each. No threshold:
// read the figures, compare runs.
//
//   build/ci/bench/alliance_bench
#include "intake/AllianceStats.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using talvir::intake::allianceStats;

// A statistics page as a browser copies it: every fourth player belongs to ТЕГ.
std::string generatePage()
{
    std::string page = "Статистика игроков\nМесто\tИгрок\tАльянс\tОчки\n";
    for (int i = 0; i < 1000; ++i) {
        page += std::to_string(i + 1) + "\tИгрок" + std::to_string(i) + (i % 3 == 0 ? " (I)(B)" : "") + "  " +
                std::to_string(i % 17) + " " + (i % 4 == 0 ? "ТЕГ" : "ДРУГИЕ") + " " + std::to_string(900000 - i) +
                " (" + std::to_string(i + 1) + ") " + std::to_string(i % 9) + " (" + std::to_string(i % 5) + ") " +
                std::to_string(50000 + i) + " (" + std::to_string(1000 - i) + ")\n";
    }
    return page;
}

void BM_PlainTag(benchmark::State& state)
{
    const std::string page = generatePage();
    std::size_t members = 0;
    for (auto _ : state) {
        const auto stats = allianceStats("ТЕГ", page);
        members = stats.members;
        benchmark::DoNotOptimize(stats.table.data());
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters["members/s"] =
        benchmark::Counter(static_cast<double>(members) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTag)->Unit(benchmark::kMillisecond);

// The runaway tag is tried on the page's last line, behind 1,000 lines that do not match it.
void BM_RunawayTag(benchmark::State& state, const char* tag)
{
    const std::string page = generatePage() + "Петя  2 " + std::string(40, 'a') + "b 11 (3) 31 (5)\n";
    bool ok = true;
    for (auto _ : state)
        ok = allianceStats(tag, page).ok;
    state.counters["failed"] = ok ? 0 : 1;
}
BENCHMARK_CAPTURE(BM_RunawayTag, nested_repeat, "(a+)+$")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunawayTag, overlapping_alternatives, "(a|aa)+$")->Unit(benchmark::kMillisecond);

} // namespace
