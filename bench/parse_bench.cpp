// Parsing a pasted page of 1,000 classic reports: reports and bytes per second, and how many plain passes
// over the same text (memmem counting the start markers) one parse costs. Targets: at least 200 MB/s on one
// core, and plain_passes at most 10. No threshold is checked here: read the figures, compare runs.
//
//   build/ci/bench/parse_bench --benchmark_counter_tabular=true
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

std::string number(int value)
{
    // Thousands separators as the game writes them: 1.250.000.
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

// A message page as a browser copies it: every report in its message, a fleet return between reports
// and now and then the notice that someone spied on the user.
std::string generatePage()
{
    std::string page = "Сообщения\r\nДата\tОт\tТема\r\n";
    for (int i = 0; i < kReports; ++i) {
        const std::string coords =
            std::to_string(1 + i % 9) + ":" + std::to_string(1 + i % 499) + ":" + std::to_string(1 + i % 15);
        const std::string when = "10-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) +
                                 " 12:" + std::to_string(10 + i % 50) + ":07";
        page += when + "\tКомандование флотом\tРазведданные с Колония " + std::to_string(i) + " [" + coords + "]\r\n";
        page += "Сырьё на Колония " + std::to_string(i) + " [" + coords + "] (Игрок 'Игрок на " + std::to_string(i) +
                "')\r\nна " + when + "\r\n";
        page += "металла:\t" + number(125000 + 17 * i) + "\tкристалла:\t" + number(60432 + 11 * i) + "\r\n";
        page += "дейтерия:\t" + number(9810 + i) + "\tэнергии:\t" + number(2450 + i) + "\r\n";
        page += "Флоты\r\nМалый транспорт\t" + std::to_string(i % 40) + "\tБольшой транспорт\t" +
                std::to_string(i % 7) + "\r\nЛёгкий истребитель\t" + number(150 * (i % 11)) + "\tЛинкор\t" +
                std::to_string(i % 5) + "\r\n";
        page += "Оборона\r\nРакетная установка\t" + std::to_string(i % 300) + "\tЛёгкий лазер\t" +
                std::to_string(i % 200) + "\r\nПушка Гаусса\t" + std::to_string(i % 9) + "\tМалый щитовой купол\t1\r\n";
        page += "Постройки\r\nРудник по добыче металла\t24\tРудник по добыче кристалла\t21\r\n"
                "Синтезатор дейтерия\t18\tСолнечная электростанция\t22\r\nФабрика роботов\t10\tВерфь\t8\r\n";
        page += "Исследования\r\nШпионаж\t9\tКомпьютерная технология\t10\r\nОружейная технология\t8\t"
                "Щитовая технология\t7\r\n";
        page += "Шанс на защиту от шпионажа: " + std::to_string(i % 60) + " %\r\nАтака\r\n";
        page += when + "\tКомандование флотом\tВозвращение флота\r\nВаш флот возвращается с планеты Колония [" +
                coords + "] на планету Родина [1:1:1].\r\n";
        if (i % 10 == 0)
            page += when + "\tКосмическое наблюдение\tШпионаж\r\nЧужой флот с планеты Застава [1:2:3] был "
                           "обнаружен вблизи от планеты Родина [1:1:1]. Шанс на защиту от шпионажа: 55 %\r\n";
    }
    return page;
}

const std::string& page()
{
    static const std::string text = generatePage();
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

// Seconds of one plain pass: the fastest of a few, so a stray interruption does not count.
double plainPassSeconds()
{
    double best = 1e9;
    for (int run = 0; run < 50; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(countStartMarkers(page()));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

const DateTime kNow{2026, 10, 28, 15, 0, 0};

void BM_ParseClassicPage(benchmark::State& state)
{
    const std::string& text = page();
    const double plain = plainPassSeconds();
    double fastest = 1e9; // the fastest parse against the fastest plain pass: a stray interruption counts in neither
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        intake::ParseResult result = intake::ParsDoclad(text, "1", {}, kNow);
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!result.ok || result.batch.count != kReports)
            state.SkipWithError("the generated page did not parse");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kReports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["plain_passes"] = fastest / plain;
}
BENCHMARK(BM_ParseClassicPage)->Unit(benchmark::kMillisecond);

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
