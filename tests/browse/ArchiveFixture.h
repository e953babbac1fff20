// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports written straight into a test archive, with only the columns a query test cares about set and
// every other number 0, except that the report saw the fleet and defence sections unless `sections` says
// otherwise. The date is the database's own "YYYY-MM-DD HH:MM:SS".
//
//   storeReports(db.path(), {{.galaxy = 1, .system = 100, .position = 5, .nic = "Анна"}});
//   storeReports(db.path(), generatedReports(now, 700));   // a larger archive of varied reports
#include "common/DateTime.h"
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/ServerConnection.h"
#include "storage/Transaction.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace talvir::test {

struct StoredReport
{
    std::int64_t galaxy = 1, system = 1, position = 1;
    std::string date = "2026-06-15 11:00:00";
    std::string nic = "Игрок", aliance = "--", metka = "--", planetName = "Планета";
    std::int64_t metal = 0, crystal = 0, deuterium = 0, energy = 0;
    double assaultPower = 0, defencePower = 0;
    std::int64_t moon = 0;
    std::int64_t uni = 3;
    // The sections the probe saw beyond the resources (fields 74..77): f fleet, d defence, b buildings,
    // t research. Most tests are about a report that shows its fleet and defence.
    std::string sections = "fd";
    // Further whole-number fields (mine and store levels, say) by their number.
    std::vector<std::pair<int, std::int64_t>> levels;
};

// The 78 column values of a report, in the order of the fields.
inline storage::Bindings reportValues(const StoredReport& r)
{
    using intake::Field;
    storage::Bindings values(intake::kFieldCount, storage::Value(std::int64_t{0}));
    auto set = [&](Field f, storage::Value v) { values[static_cast<std::size_t>(f) - 1] = std::move(v); };
    set(Field::GalaxyID, r.galaxy);
    set(Field::SolarsystemID, r.system);
    set(Field::PlanetID, r.position);
    set(Field::Moon, r.moon);
    set(Field::date, r.date);
    set(Field::nic, r.nic);
    set(Field::aliance, r.aliance);
    set(Field::metka, r.metka);
    set(Field::PlanetName, r.planetName);
    set(Field::Metal, r.metal);
    set(Field::Crystal, r.crystal);
    set(Field::Deuterium, r.deuterium);
    set(Field::Energy, r.energy);
    set(Field::AssaultPower, r.assaultPower);
    set(Field::DefencePower, r.defencePower);
    set(Field::HasFleet, std::int64_t{r.sections.find('f') != std::string::npos});
    set(Field::HasDefence, std::int64_t{r.sections.find('d') != std::string::npos});
    set(Field::HasBuildings, std::int64_t{r.sections.find('b') != std::string::npos});
    set(Field::HasResearch, std::int64_t{r.sections.find('t') != std::string::npos});
    set(Field::Uni, r.uni);
    for (const auto& [field, level] : r.levels)
        values[static_cast<std::size_t>(field) - 1] = level;
    return values;
}

inline std::string reportColumns()
{
    std::string columns;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        columns += (j > 1 ? ", " : "") + std::string(intake::columnName(j));
    return columns;
}

// Most rows of a query test share coordinates, planet name and date, which the unique index of a new archive
// refuses: the archive is made one from before that index.
inline void storeReports(const std::filesystem::path& file, const std::vector<StoredReport>& reports)
{
    std::string marks;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        marks += j > 1 ? ", ?" : "?";
    storage::Connection db = storage::Connection::open(file);
    db.exec(std::string("DROP INDEX IF EXISTS ") + storage::kReportKeyIndex);
    storage::Transaction tx(db);
    storage::Statement insert = db.prepare("INSERT INTO planet (" + reportColumns() + ") VALUES (" + marks + ")");
    for (const StoredReport& r : reports) {
        insert.bindAll(reportValues(r));
        insert.step();
        insert.reset();
    }
    tx.commit();
}

// The same reports into an alliance archive, in the same order (its IDs count from 1 as a new local archive's
// do); the archive's report key refuses two of one planet and date, so `reports` holds none.
inline void storeServerReports(storage::ServerConnection& server, const std::vector<StoredReport>& reports)
{
    std::string marks;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        marks += (j > 1 ? ", $" : "$") + std::to_string(j);
    server.exec("BEGIN");
    for (const StoredReport& r : reports)
        server.exec("INSERT INTO planet (" + reportColumns() + ") VALUES (" + marks + ")", reportValues(r));
    server.exec("COMMIT");
}

// Texts a player can choose, among them what CSV quotes, what a spreadsheet would compute and what the
// command line escapes.
inline const char* const kPlayerTexts[] = {"Колония", "=1+2",       "-1+2",      "+Вася",      "@sum",
                                           "a,b",     "say \"hi\"", "tab\there", "two\nlines", "back\\slash",
                                           "--",      "-",          "",          "O'Neil",     "\rcr"};

// `count` reports of universe 3 on few planets (so "Только последние" keeps one of several), over the ten days
// before `now`, with repeated dates, the texts above and numbers of every size; the same for the same count.
inline std::vector<StoredReport> generatedReports(const DateTime& now, int count)
{
    std::mt19937 random(20260620);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<StoredReport> out;
    const char* const sections[] = {"", "f", "d", "fd", "fdbt", "bt"};
    for (int i = 0; i < count; ++i) {
        StoredReport r;
        r.galaxy = pick(1, 3);
        r.system = pick(30, 50);
        r.position = pick(1, 15);
        const std::int64_t seconds = now.toSeconds() - pick(0, 10 * 86400 / 600) * 600;
        r.date = DateTime::fromSeconds(seconds).sqlText();
        r.nic = kPlayerTexts[pick(0, std::size(kPlayerTexts) - 1)];
        r.metka = pick(0, 3) == 0 ? kPlayerTexts[pick(0, std::size(kPlayerTexts) - 1)] : "--";
        r.planetName = kPlayerTexts[pick(0, 3)];
        r.metal = pick(0, 4) == 0 ? 0 : pick(0, 50'000'000);
        r.crystal = pick(0, 3'000'000);
        r.deuterium = pick(0, 1) * pick(0, 1'000'001);
        r.energy = pick(-500, 20'000);
        r.assaultPower = pick(0, 2) == 0 ? pick(0, 100000) + 0.25 : pick(0, 2'000'000'000) * 10.0;
        r.defencePower = pick(0, 500'000'000);
        r.moon = pick(0, 1);
        r.sections = sections[pick(0, std::size(sections) - 1)];
        out.push_back(r);
    }
    return out;
}

} // namespace talvir::test
