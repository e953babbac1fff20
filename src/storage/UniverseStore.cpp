// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/UniverseStore.h"

#include "intake/ReportRecord.h"
#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/Transaction.h"

#include <sqlite3.h>

#include <string_view>

namespace talvir::storage {

namespace {

// The universe tab accepts any decimal number in its boxes; the whole-number columns keep it rounded.
std::int64_t number(const std::string& text, const char* what)
{
    const auto value = typedWholeNumber(text);
    if (!value)
        throw Error(SQLITE_MISMATCH, std::string(what) + ": not a number: \"" + text + "\"");
    return *value;
}

std::int64_t flag(const std::string& text)
{
    const std::int64_t value = number(text, "NewDesign");
    if (value != 0 && value != 1)
        throw Error(SQLITE_MISMATCH, "NewDesign: not 0 or 1: \"" + text + "\"");
    return value;
}

void deleteRows(Connection& db, const char* table, std::int64_t uni)
{
    // Table names come from this file only; the number is bound.
    Statement del = db.prepare("DELETE FROM " + std::string(table) + " WHERE Uni = ?1");
    del.bind(1, uni);
    del.step();
}

// One uni row and the own planets in grid order; an own planet carries 0 in every report column it does not use.
void writeUniverse(Connection& db, const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets)
{
    const std::int64_t uni = number(universe.number, "uni");
    Statement insertUni = db.prepare("INSERT INTO uni (uni, Speed, JetDrive, ImpulseDrive, HyperspaceDrive, NewDesign)"
                                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insertUni.bindAll({uni, number(universe.speed, "Speed"), number(universe.jetDrive, "JetDrive"),
                       number(universe.impulseDrive, "ImpulseDrive"),
                       number(universe.hyperspaceDrive, "HyperspaceDrive"), flag(universe.newDesign)});
    insertUni.step();

    OwnPlanetInsert insertPlanet(db);
    for (const auto& planet : planets)
        insertPlanet.append({number(planet.galaxy, "GalaxyID"), number(planet.system, "SolarsystemID"),
                             number(planet.position, "PlanetID"), planet.name, uni});
}

} // namespace

OwnPlanetInsert::OwnPlanetInsert(Connection& db) : m_insert(prepare(db)) {}

Statement OwnPlanetInsert::prepare(Connection& db)
{
    std::string columns, parameters;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", \"" : "\"") + std::string(intake::columnName(j)) + "\"";
        parameters += (j > 1 ? ", ?" : "?") + std::to_string(j);
    }
    return db.prepare("INSERT INTO meplanet (" + columns + ") VALUES (" + parameters + ")");
}

void OwnPlanetInsert::append(const OwnPlanetValues& planet)
{
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        switch (reportColumnKind(j)) {
        case ColumnKind::Integer:
            m_insert.bind(j, std::int64_t{0});
            break;
        case ColumnKind::Real:
            m_insert.bind(j, 0.0);
            break;
        case ColumnKind::Text:
            m_insert.bind(j, std::string("0"));
            break;
        case ColumnKind::Date:
            m_insert.bind(j, std::string("1899-12-30 00:00:00")); // the date whose number is 0
            break;
        }
    }
    m_insert.bind(static_cast<int>(intake::Field::GalaxyID), planet.galaxy);
    m_insert.bind(static_cast<int>(intake::Field::SolarsystemID), planet.system);
    m_insert.bind(static_cast<int>(intake::Field::PlanetID), planet.position);
    m_insert.bind(static_cast<int>(intake::Field::PlanetName), planet.name);
    m_insert.bind(static_cast<int>(intake::Field::Uni), planet.uni);
    m_insert.step();
    m_insert.reset();
}

std::vector<UniverseRow> UniverseStore::loadUniverses() const
{
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT uni, Speed, JetDrive, ImpulseDrive, HyperspaceDrive, NewDesign FROM uni"
                                 " ORDER BY uni, ID");
    std::vector<UniverseRow> rows;
    while (query.step())
        rows.push_back({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4), query.text(5)});
    return rows;
}

std::vector<OwnPlanetRow> UniverseStore::loadOwnPlanets(std::int64_t uni) const
{
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT GalaxyID, SolarsystemID, PlanetID, PlanetName FROM meplanet"
                                 " WHERE Uni = ?1 ORDER BY ID");
    query.bind(1, uni);
    std::vector<OwnPlanetRow> rows;
    while (query.step())
        rows.push_back({query.text(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

void UniverseStore::insertUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const
{
    const std::int64_t uni = number(universe.number, "uni");
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    // Every table links its rows to the universe by number, so a second row with the same number would merge
    // two universes: refused.
    Statement exists = db.prepare("SELECT COUNT(*) FROM uni WHERE uni = ?1");
    exists.bind(1, uni);
    exists.step();
    if (exists.integer(0) != 0)
        throw Error(SQLITE_CONSTRAINT_UNIQUE, "universe " + std::to_string(uni) + " exists already");
    writeUniverse(db, universe, planets);
    tx.commit();
}

void UniverseStore::replaceUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const
{
    const std::int64_t uni = number(universe.number, "uni");
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    deleteRows(db, "uni", uni);
    deleteRows(db, "meplanet", uni);
    writeUniverse(db, universe, planets);
    tx.commit();
}

void UniverseStore::deleteUniverse(std::int64_t uni, DeletedRows rows) const
{
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    for (const char* table : {"uni", "meplanet", "planet", "metka"}) {
        const bool own = std::string_view(table) == "uni" || std::string_view(table) == "meplanet";
        if (own || rows == DeletedRows::Everything)
            deleteRows(db, table, uni);
    }
    tx.commit();
}

} // namespace talvir::storage
