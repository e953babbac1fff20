// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/UnitCost.h"

#include "common/Numbers.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace talvir::intake {

namespace {

constexpr int kFirstCosted = 14;
constexpr std::array<UnitCost, 22> kCosts = {{
    {2000, 2000, 0},             // 14 Малый транспорт
    {6000, 6000, 0},             // 15 Большой транспорт
    {3000, 1000, 0},             // 16 Лёгкий истребитель
    {6000, 4000, 0},             // 17 Тяжёлый истребитель
    {20000, 7000, 2000},         // 18 Крейсер
    {45000, 15000, 0},           // 19 Линкор
    {10000, 6000, 2000},         // 20 Переработчик
    {0, 1000, 0},                // 21 Шпионский зонд
    {50000, 25000, 15000},       // 22 Бомбардировщик
    {10000, 20000, 10000},       // 23 Колонизатор
    {30000, 40000, 15000},       // 24 Линейный крейсер
    {60000, 50000, 15000},       // 25 Уничтожитель
    {5000000, 4000000, 1000000}, // 26 Звезда смерти
    {0, 2000, 500},              // 27 Солнечный спутник
    {2000, 0, 0},                // 28 Ракетная установка
    {1500, 500, 0},              // 29 Лёгкий лазер
    {6000, 2000, 0},             // 30 Тяжёлый лазер
    {20000, 15000, 2000},        // 31 Пушка Гаусса
    {2000, 6000, 0},             // 32 Ионное орудие
    {50000, 50000, 30000},       // 33 Плазменное орудие
    {10000, 10000, 0},           // 34 Малый щитовой купол
    {50000, 50000, 0},           // 35 Большой щитовой купол
}};

// A count as the parser leaves it: a digit run (possibly two runs joined, possibly beyond 64 bits).
// Anything unreadable counts as none.
double count(const std::string& text)
{
    // Most counts are short digit runs ("0" above all): read those directly, exactly as a double holds them.
    if (!text.empty() && text.size() <= 15) {
        std::uint64_t whole = 0;
        bool digits = true;
        for (const char c : text) {
            digits = digits && c >= '0' && c <= '9';
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (digits)
            return static_cast<double>(whole);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0.0;
    return value;
}

std::string sumOfCosts(const ReportRecord& record, int first, int last)
{
    double sum = 0.0;
    for (int field = first; field <= last; ++field)
        sum += count(record.at(field)) * unitCost(field)->total();
    return formatNumber(sum);
}

} // namespace

std::optional<UnitCost> unitCost(int field)
{
    if (field < kFirstCosted || field >= kFirstCosted + static_cast<int>(kCosts.size()))
        return std::nullopt;
    return kCosts[static_cast<std::size_t>(field - kFirstCosted)];
}

std::string AssaultPower(const ReportRecord& record)
{
    return sumOfCosts(record, static_cast<int>(Field::SmallTransport), static_cast<int>(Field::SolarSatellite));
}

std::string DefencePower(const ReportRecord& record)
{
    return sumOfCosts(record, static_cast<int>(Field::RocketLauncher), static_cast<int>(Field::LargeShieldDome));
}

} // namespace talvir::intake
