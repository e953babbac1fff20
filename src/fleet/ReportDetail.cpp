// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/ReportDetail.h"

#include "common/DateTime.h"
#include "common/MineProduction.h"
#include "common/Numbers.h"
#include "intake/UnitCost.h"

#include <cmath>

namespace talvir::fleet {

namespace {

constexpr double kDebrisShare = 0.3;

std::string_view field(const RowCopy& row, int j)
{
    return row[static_cast<std::size_t>(j)];
}

// A truth value as the record holds it: "0" is false, any other number or the text True is true.
bool readsTrue(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() == 4) {
        std::string lower(text);
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        if (lower == "true")
            return true;
    }
    const auto number = parseDecimal(text);
    return number && *number != 0.0;
}

// A finite result as plain decimal text; an overflowing one (a huge level) is no number to show.
std::string numberText(double value)
{
    return std::isfinite(value) ? formatNumber(value) : std::string();
}

// The list shows the date as DD.MM.YYYY HH:MM:SS; a row that still holds the database's form is shown so too.
std::string displayDate(std::string_view text)
{
    if (const auto date = DateTime::parseSql(text))
        return date->displayText();
    return std::string(text);
}

// The universe speed the production needs: a whole number of 1 or more.
std::optional<double> wholeSpeed(std::string_view text)
{
    const auto speed = parseDecimal(text);
    if (!speed || *speed < 1.0 || *speed != std::floor(*speed))
        return std::nullopt;
    return speed;
}

std::array<std::string, 3> debrisRow(const RowCopy& row, int first, int last)
{
    double metal = 0.0;
    double crystal = 0.0;
    for (int f = first; f <= last; ++f) {
        const double count = parseDecimal(field(row, f)).value_or(0.0);
        const auto cost = intake::unitCost(f);
        if (!cost || count == 0.0)
            continue;
        metal += count * cost->metal;
        crystal += count * cost->crystal;
    }
    return {numberText(metal * kDebrisShare), numberText(crystal * kDebrisShare),
            numberText((metal + crystal) * kDebrisShare)};
}

// One production row from the mine's value cell: per hour nearest(base(L)) × S, then × 12 and × 24.
std::array<std::string, 3> productionRow(const std::string& levelCell, std::optional<double> speed, int mine)
{
    const auto level = parseDecimal(levelCell);
    if (!speed || !level)
        return {};
    const double perHour = mineHourlyProduction(mine, *level, *speed);
    if (!std::isfinite(perHour * 24.0))
        return {};
    return {numberText(perHour), numberText(perHour * 12.0), numberText(perHour * 24.0)};
}

} // namespace

ReportDetail fillReportDetail(const RowCopy& row, const std::optional<OwnPlanet>& own, const DriveLevels& drives,
                              std::string_view universeSpeed)
{
    ReportDetail d;
    auto text = [&](int j) { return std::string(field(row, j)); };
    const std::string coordinates =
        "[" + text(RowField::GalaxyID) + ":" + text(RowField::SolarsystemID) + ":" + text(RowField::PlanetID) + "]";

    // Own planet, target, drive levels and resources to the calculator.
    if (own) {
        d.inputs.ownGalaxy = own->galaxy;
        d.inputs.ownSystem = own->system;
        d.inputs.ownPosition = own->position;
        d.handover.fromPlanet = "[" + own->galaxy + ":" + own->system + ":" + own->position + "] " + own->name;
    } else {
        d.inputs.ownGalaxy.clear();
        d.inputs.ownSystem.clear();
        d.inputs.ownPosition.clear();
    }
    d.inputs.targetGalaxy = text(RowField::GalaxyID);
    d.inputs.targetSystem = text(RowField::SolarsystemID);
    d.inputs.targetPosition = text(RowField::PlanetID);
    d.handover.toPlanet = coordinates + " " + text(RowField::PlanetName);
    d.handover.player = text(RowField::nic);
    d.inputs.combustion = drives.combustion;
    d.inputs.impulse = drives.impulse;
    d.inputs.hyperspace = drives.hyperspace;
    d.inputs.metal = text(RowField::Metal);
    d.inputs.crystal = text(RowField::Crystal);
    d.inputs.deuterium = text(RowField::Deuterium);

    // Value cells: a zero count or level shows as an empty cell.
    for (int f = kFirstValueField; f <= kLastValueField; ++f) {
        std::string& cell = d.values[static_cast<std::size_t>(f - kFirstValueField)];
        cell = text(f);
        if (cell == "0")
            cell.clear();
    }

    d.general = {displayDate(field(row, RowField::date)),
                 readsTrue(field(row, RowField::Moon)) ? "Луна" : "Планета",
                 coordinates,
                 text(RowField::Distance),
                 text(RowField::PlanetName),
                 text(RowField::nic),
                 text(RowField::metka),
                 d.value(56),
                 d.value(57)};

    for (int s = 0; s < 4; ++s)
        d.sections[static_cast<std::size_t>(s)] = readsTrue(field(row, RowField::HasFleet + s));

    // Debris from the record's counts (not from the cells): ships with the satellites, defence without missiles.
    d.debris[0] = debrisRow(row, RowField::SmallTransport, RowField::SolarSatellite);
    d.debris[1] = debrisRow(row, RowField::RocketLauncher, RowField::LargeShieldDome);

    const auto speed = wholeSpeed(universeSpeed);
    d.speedAccepted = speed.has_value();
    for (int mine = 0; mine < 3; ++mine)
        d.production[static_cast<std::size_t>(mine)] = productionRow(d.value(41 + mine), speed, mine);

    d.simText = BuildSimText(d);
    return d;
}

ReportDetail fillReportDetail(const RowCopy& row, const std::optional<OwnPlanet>& own, const DriveLevels& drives,
                              std::string_view universeSpeed, const OlderReports& older)
{
    // The fields of each section: fleet 14..27 with its full cost 56, defence 28..37 with 57, buildings
    // 38..55, research 58..73.
    struct Range
    {
        int first, last, cost;
    };
    constexpr Range kRanges[4] = {{RowField::SmallTransport, RowField::SolarSatellite, RowField::AssaultPower},
                                  {RowField::RocketLauncher, RowField::InterplanetaryMissile, RowField::DefencePower},
                                  {RowField::LunarBase, RowField::Terraformer, 0},
                                  {RowField::EspionageTech, RowField::ExpeditionTech, 0}};
    RowCopy filled = row;
    std::array<std::string, 4> sources;
    bool any = false;
    for (std::size_t s = 0; s < 4; ++s) {
        const int flag = RowField::HasFleet + static_cast<int>(s);
        if (!older[s] || readsTrue(field(row, flag)))
            continue;
        const RowCopy& from = *older[s];
        for (int f = kRanges[s].first; f <= kRanges[s].last; ++f)
            filled[static_cast<std::size_t>(f)] = from[static_cast<std::size_t>(f)];
        if (kRanges[s].cost)
            filled[static_cast<std::size_t>(kRanges[s].cost)] = from[static_cast<std::size_t>(kRanges[s].cost)];
        filled[static_cast<std::size_t>(flag)] = "1";
        sources[s] = displayDate(field(from, RowField::date));
        any = true;
    }
    ReportDetail d = fillReportDetail(filled, own, drives, universeSpeed);
    d.sectionSources = sources;
    if (any)
        d.simText = fillReportDetail(row, own, drives, universeSpeed).simText;
    return d;
}

std::string addedLine(std::string_view login, const DateTime& received)
{
    return "Добавил: " + std::string(login) + ", " + received.displayText();
}

std::string sectionCaption(std::size_t s, const ReportDetail& detail)
{
    if (s >= detail.sectionSources.size())
        return {};
    std::string caption(kDetailFrames[s + 2].title);
    if (!detail.sectionSources[s].empty())
        caption += " (доклад от " + detail.sectionSources[s] + ")";
    return caption;
}

std::optional<double> hourlyProduction(int mine, std::string_view levelCell, std::string_view universeSpeed)
{
    if (mine < 0 || mine > 2)
        return std::nullopt;
    const auto row = productionRow(std::string(levelCell), wholeSpeed(universeSpeed), mine);
    if (row[0].empty())
        return std::nullopt;
    return parseDecimal(row[0]);
}

std::string BuildSimText(const ReportDetail& detail)
{
    const auto& g = detail.general;
    std::string out = "Сырье на " + g[4] + " " + g[2] + " (Игрок '" + g[5] + " ') на " + g[0] + "\t";
    for (int f = kFirstValueField; f <= kLastValueField; ++f) {
        out += '\t';
        out += simLabel(f);
        out += detail.value(f);
    }
    return out;
}

} // namespace talvir::fleet
