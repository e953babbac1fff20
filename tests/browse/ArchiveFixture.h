// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports written straight into a test archive, with only the columns a query test cares about set and
// every other number 0, except that the report saw the fleet and defence sections unless `sections` says
// otherwise. The date is the database's own "YYYY-MM-DD HH:MM:SS".
//
//   storeReports(db.path(), {{.galaxy = 1, .system = 100, .position = 5, .nic = "Анна"}});
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <cstdint>
#include <filesystem>
#include <string>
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
};

// Most rows of a query test share coordinates, planet name and date, which the unique index of a new archive
// refuses: the archive is made one from before that index.
inline void storeReports(const std::filesystem::path& file, const std::vector<StoredReport>& reports)
{
    using intake::Field;
    std::string columns, marks;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", " : "") + std::string(intake::columnName(j));
        marks += j > 1 ? ", ?" : "?";
    }
    storage::Connection db = storage::Connection::open(file);
    db.exec(std::string("DROP INDEX IF EXISTS ") + storage::kReportKeyIndex);
    storage::Transaction tx(db);
    storage::Statement insert = db.prepare("INSERT INTO planet (" + columns + ") VALUES (" + marks + ")");
    for (const StoredReport& r : reports) {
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
        insert.bindAll(values);
        insert.step();
        insert.reset();
    }
    tx.commit();
}

} // namespace talvir::test
