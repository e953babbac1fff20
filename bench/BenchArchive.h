// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archives the query and import benchmarks read: N reports of universe 1 spread evenly over the days before
// a fixed clock, oldest first, with plausible numbers in every column (9 galaxies, 499 systems, 15 positions,
// 5,000 players, eight planet names, a mark on one report in twenty). Made as the program makes a new archive
// (its tables and indexes), filled in one transaction without syncs, and reused while it holds N reports.
// generateReports hands the same reports to any other writer (the alliance archive's benchmark sends them by COPY).
//
//   talvir::bench::benchArchive(path, 1'000'000, 30)    // the query benchmark's archive
//   talvir::bench::benchArchive(path, 3'000'000, 90)    // the same rate of reports over three times the days
#include "common/DateTime.h"
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/Transaction.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>

namespace talvir::bench {

// The clock the archives end at: every report is dated before it.
inline const DateTime kArchiveEnd = *DateTime::make(2026, 6, 30, 12, 0, 0);

// The query benchmark's archive of 1,000,000 reports: $TALVIR_BENCH_ARCHIVE, else /tmp. The name carries the
// version of its shape: a new archive of this version has other indexes than one made before.
inline std::filesystem::path queryArchivePath()
{
    if (const char* env = std::getenv("TALVIR_BENCH_ARCHIVE"); env && *env)
        return env;
    return "/tmp/talvir-query-bench-v2.mdb";
}

inline std::int64_t storedReports(const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file) || !storage::prepareDatabase(file).ok)
        return -1;
    storage::Connection db = storage::Connection::openExisting(file, true);
    storage::Statement count = db.prepare("SELECT count(*) FROM planet");
    return count.step() ? count.integer(0) : -1;
}

// The reports of an archive, oldest first: for report i of `reports`, dated evenly over the `days` before `end`,
// every column's value is handed to `bind(column, value)` (column 1..78; a whole number, a fraction or a text;
// some columns twice, the last value counts), then `endRow()` is called. The same seed gives the same reports.
template <class Bind, class EndRow>
void generateReports(std::int64_t reports, int days, Bind&& bind, EndRow&& endRow, DateTime end = kArchiveEnd,
                     std::uint64_t seed = 20260630)
{
    std::mt19937_64 random(seed);
    auto uniform = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::int64_t span = std::int64_t{days} * 86400;
    const std::int64_t start = end.toSeconds() - span;
    const char* names[] = {"Колония", "Родина", "Луна-2", "Planet", "Ферма", "Шахта", "Альфа", "Бета"};
    for (std::int64_t i = 0; i < reports; ++i) {
        using intake::Field;
        auto at = [](Field f) { return static_cast<int>(f); };
        for (int j = 1; j <= intake::kFieldCount; ++j)
            bind(j, uniform(0, 30));
        bind(at(Field::GalaxyID), uniform(1, 9));
        bind(at(Field::SolarsystemID), uniform(1, 499));
        bind(at(Field::PlanetID), uniform(1, 15));
        bind(at(Field::Moon), std::int64_t{uniform(0, 9) == 0});
        bind(at(Field::date), DateTime::fromSeconds(start + i * span / reports).sqlText());
        bind(at(Field::nic), "Игрок" + std::to_string(10000 + uniform(0, 4999)).substr(1));
        bind(at(Field::aliance), std::string("--"));
        bind(at(Field::metka), std::string(uniform(0, 19) == 0 ? "ферма" : "--"));
        bind(at(Field::PlanetName), std::string(names[uniform(0, 7)]));
        bind(at(Field::Metal), uniform(0, 5'000'000));
        bind(at(Field::Crystal), uniform(0, 3'000'000));
        bind(at(Field::Deuterium), uniform(0, 1'000'000));
        bind(at(Field::Energy), uniform(0, 20'000));
        bind(at(Field::AssaultPower), static_cast<double>(uniform(0, 2'000'000'000)));
        bind(at(Field::DefencePower), static_cast<double>(uniform(0, 500'000'000)));
        bind(at(Field::Uni), std::int64_t{1});
        endRow();
    }
}

inline void generateArchive(const std::filesystem::path& file, std::int64_t reports, int days)
{
    std::filesystem::remove(file);
    const auto check = storage::prepareDatabase(file);
    if (!check.ok)
        throw std::runtime_error(check.message);
    storage::Connection db = storage::Connection::open(file);
    db.exec("PRAGMA synchronous=OFF");
    db.exec("PRAGMA cache_size=-524288");
    std::string columns, marks;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", " : "") + std::string(intake::columnName(j));
        marks += j > 1 ? ", ?" : "?";
    }
    storage::Transaction tx(db);
    storage::Statement insert = db.prepare("INSERT INTO planet (" + columns + ") VALUES (" + marks + ")");
    generateReports(
        reports, days, [&](int column, const auto& value) { insert.bind(column, value); },
        [&] {
            insert.step();
            insert.reset();
        });
    tx.commit();
}

// The archive at `file` with `reports` reports over `days` days, generated when it holds another number.
inline const std::filesystem::path& benchArchive(const std::filesystem::path& file, std::int64_t reports, int days)
{
    if (storedReports(file) != reports) {
        std::cerr << "generating " << reports << " reports into " << file << " ...\n";
        generateArchive(file, reports, days);
    }
    return file;
}

} // namespace talvir::bench
