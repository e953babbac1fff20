// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the universes (tables `uni`, `meplanet`), every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   UniverseStore unis(path);   auto rows = unis.loadUniverses();   // ascending number
#include "storage/Statement.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::storage {

// Universe row (table `uni`), every value as text as the universe tab holds it.
struct UniverseRow
{
    std::string number, speed, jetDrive, impulseDrive, hyperspaceDrive, newDesign; // newDesign "0" or "1"
    bool operator==(const UniverseRow&) const = default;
};

// Own planet (table `meplanet`): the five columns the program uses, as text.
struct OwnPlanetRow
{
    std::string galaxy, system, position, name;
    bool operator==(const OwnPlanetRow&) const = default;
};

class Connection;

// The values of one own planet as the columns take them.
struct OwnPlanetValues
{
    Value galaxy, system, position, name, uni;
};

// Appends own planets to meplanet on a connection (in the caller's transaction): the five columns the
// program uses, and 0 in every other report column, as the universe tab writes them.
class OwnPlanetInsert
{
  public:
    explicit OwnPlanetInsert(Connection& db);
    void append(const OwnPlanetValues& planet);

  private:
    static Statement prepare(Connection& db);
    Statement m_insert;
};

enum class DeletedRows { Everything, UniverseAndOwnPlanets };

class UniverseStore
{
  public:
    explicit UniverseStore(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<UniverseRow> loadUniverses() const;                   // ORDER BY number
    std::vector<OwnPlanetRow> loadOwnPlanets(std::int64_t uni) const; // ascending ID (grid order)
    // The uni row and its own planets in one transaction; a number that exists already throws Error with the
    // code SQLITE_CONSTRAINT_UNIQUE.
    void insertUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const;
    // Deletes the uni and meplanet rows of the number and writes them anew, in one transaction.
    void replaceUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const;
    // Removes the universe's rows from uni, meplanet, planet and metka in one transaction; with
    // UniverseAndOwnPlanets from uni and meplanet only (the reports and marks are kept elsewhere, in the
    // alliance archive, and the local ones are left as they are).
    void deleteUniverse(std::int64_t uni, DeletedRows rows = DeletedRows::Everything) const;

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
