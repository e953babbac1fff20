// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/PlanetHistory.h"

#include "common/DateTime.h"
#include "common/Numbers.h"
#include "fleet/ReportDetail.h"

#include <charconv>
#include <cmath>
#include <map>

namespace talvir::fleet {

namespace {

double number(const std::string& text)
{
    const auto value = parseDecimal(text);
    return value && std::isfinite(*value) ? *value : 0.0;
}

int digits(std::string_view text, std::size_t at, std::size_t count, bool& ok)
{
    int value = 0;
    if (at + count > text.size()) {
        ok = false;
        return 0;
    }
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + count, value);
    ok = ok && ec == std::errc() && end == text.data() + at + count;
    return value;
}

// The list's DD.MM.YYYY HH:MM:SS, or the database's YYYY-MM-DD HH:MM:SS.
std::optional<DateTime> readDate(std::string_view text)
{
    if (auto sql = DateTime::parseSql(text))
        return sql;
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    bool ok = true;
    const int day = digits(text, 0, 2, ok), month = digits(text, 3, 2, ok), year = digits(text, 6, 4, ok);
    const int hour = digits(text, 11, 2, ok), minute = digits(text, 14, 2, ok), second = digits(text, 17, 2, ok);
    if (!ok)
        return std::nullopt;
    return DateTime::make(year, month, day, hour, minute, second);
}

// The value of a section the report held (its flag a number other than 0, as the report list reads it).
std::optional<double> seenValue(const RowCopy& row, std::size_t value, std::size_t flag)
{
    const auto held = parseDecimal(row[flag]);
    if (!held || *held == 0)
        return std::nullopt;
    return number(row[value]);
}

std::string knownText(const std::optional<double>& value)
{
    return value ? formatNumber(*value) : std::string("?");
}

} // namespace

PlanetHistory planetHistory(const std::vector<RowCopy>& reports, std::string_view universeSpeed)
{
    PlanetHistory h;
    std::map<std::string, std::size_t> lastOfName; // the point of each name's latest report so far
    for (const RowCopy& row : reports) {
        HistoryPoint p;
        p.id = static_cast<std::int64_t>(number(row[RowField::ID]));
        p.name = row[RowField::PlanetName];
        p.date = row[RowField::date];
        if (const auto date = readDate(row[RowField::date]))
            p.seconds = date->toSeconds();
        p.metal = number(row[RowField::Metal]);
        p.crystal = number(row[RowField::Crystal]);
        p.deuterium = number(row[RowField::Deuterium]);
        p.fleet = seenValue(row, RowField::AssaultPower, RowField::HasFleet);
        p.defence = seenValue(row, RowField::DefencePower, RowField::HasDefence);

        const auto before = lastOfName.find(p.name);
        if (before != lastOfName.end()) {
            const HistoryPoint& previous = h.points[before->second];
            const RowCopy& previousRow = reports[before->second];
            if (p.seconds && previous.seconds && *p.seconds > *previous.seconds) {
                const double hours = static_cast<double>(*p.seconds - *previous.seconds) / 3600.0;
                p.hours = hours;
                const double now[3] = {p.metal, p.crystal, p.deuterium};
                const double then[3] = {previous.metal, previous.crystal, previous.deuterium};
                for (std::size_t k = 0; k < 3; ++k)
                    p.growth[k] = (now[k] - then[k]) / hours;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                // The detail view shows a zero level as an empty cell, and an empty cell gives no production.
                const std::string& level = previousRow[RowField::MetalMine + k];
                p.production[k] =
                    hourlyProduction(static_cast<int>(k), level == "0" ? std::string() : level, universeSpeed);
            }
        }
        lastOfName[p.name] = h.points.size();
        h.points.push_back(std::move(p));
    }
    return h;
}

std::string growthText(const std::optional<double>& perHour)
{
    if (!perHour || !std::isfinite(*perHour))
        return "--";
    return formatNumber(roundHalfEven(*perHour));
}

int nearestPoint(const PlanetHistory& history, std::int64_t seconds)
{
    int best = -1;
    std::int64_t bestGap = 0;
    for (std::size_t i = 0; i < history.points.size(); ++i) {
        const auto& at = history.points[i].seconds;
        if (!at)
            continue;
        const std::int64_t gap = *at > seconds ? *at - seconds : seconds - *at;
        if (best < 0 || gap < bestGap) {
            best = static_cast<int>(i);
            bestGap = gap;
        }
    }
    return best;
}

std::string pointText(const HistoryPoint& p)
{
    return p.date + " " + p.name + ": металл " + formatNumber(p.metal) + ", кристалл " + formatNumber(p.crystal) +
           ", дейтерий " + formatNumber(p.deuterium) + ", флот " + knownText(p.fleet) + ", оборона " +
           knownText(p.defence);
}

} // namespace talvir::fleet
