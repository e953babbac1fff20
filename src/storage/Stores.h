#pragma once
// Every statement the program sends outside the report query, one function each, every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   ReportStore reports(path);  reports.saveBatch(batch.records);   // all new rows or none: {stored, skipped}
//   UniverseStore unis(path);   auto rows = unis.loadUniverses();   // ascending number
#include "intake/IntakeSummary.h"
#include "intake/ReportRecord.h"
#include "storage/Connection.h"

#include <cstdint>
#include <filesystem>
#include <optional>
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

struct MarkRow
{
    std::int64_t id = 0;
    std::string mark, nickname;
    bool operator==(const MarkRow&) const = default;
};

// The settings row (table `Properties`, ID 1).
struct SettingsRow
{
    // SelectionValue is a distance (up to 160000 between planets), so it alone is a 32-bit number.
    std::int16_t timeUnit = 0, timeAmount = 0, selectionMode = 0;
    std::int32_t selectionValue = 0;
    std::int16_t sortKey = 0, sortDirection = 0, hourOffset = 0;
    bool operator==(const SettingsRow&) const = default;
};

class ReportStore
{
public:
    explicit ReportStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // Appends the records in order in one transaction, except those the archive holds already: a report is
    // the same report when universe, coordinates, planet name and report date agree (kReportKeyIndex), and a
    // report given twice in one batch is stored once. A text that does not convert to its column's kind
    // (empty, letters, a date that does not exist) throws Error and nothing is stored.
    intake::SaveCounts saveBatch(const std::vector<intake::ReportRecord>& records) const;
    // Distinct values of one column of the universe's reports, in the column's order (russian collation).
    enum class Column { Alliance, Nickname, Mark };
    std::vector<std::string> distinctValues(Column column, std::int64_t uni) const;
    // The deletes return how many reports they removed (sqlite3_changes of their statement).
    std::int64_t deleteAll(std::int64_t uni) const;
    // Reports of `uni` dated before `moment` ("YYYY-MM-DD HH:MM:SS" local time).
    std::int64_t deleteDatedBefore(std::int64_t uni, const std::string& moment) const;
    std::int64_t count(std::int64_t uni) const;
    std::int64_t countDatedBefore(std::int64_t uni, const std::string& moment) const; // what the delete would remove

private:
    std::filesystem::path m_file;
};

class UniverseStore
{
public:
    explicit UniverseStore(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<UniverseRow> loadUniverses() const;                 // ORDER BY number
    std::vector<OwnPlanetRow> loadOwnPlanets(std::int64_t uni) const; // ascending ID (grid order)
    // The uni row and its own planets in one transaction; a number that exists already throws Error with the
    // code SQLITE_CONSTRAINT_UNIQUE.
    void insertUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const;
    // Deletes the uni and meplanet rows of the number and writes them anew, in one transaction.
    void replaceUniverse(const UniverseRow& universe, const std::vector<OwnPlanetRow>& planets) const;
    // Removes the universe's rows from uni, meplanet, planet and metka in one transaction.
    void deleteUniverse(std::int64_t uni) const;

private:
    std::filesystem::path m_file;
};

class MarkStore
{
public:
    explicit MarkStore(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<MarkRow> loadMarks(std::int64_t uni) const; // ORDER BY mark DESC
    // The same rows as the (mark, nickname) pairs the parsers look players up in, in that order.
    intake::MarkList loadMarkList(std::int64_t uni) const;
    // Gives the mark to the player: rewrites the player's metka row when `playerKnown`, appends one otherwise
    // (also when `playerKnown` but the universe holds no row of the player), and writes the mark into all the
    // player's reports of the universe; one transaction.
    void giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark, bool playerKnown) const;
    // Deletes the mark's rows and sets "--" in every report that carried it; one transaction. False when no
    // row and no report of the universe carried the mark (nothing changed).
    [[nodiscard]] bool deleteMark(std::int64_t uni, const std::string& mark) const;
    // The default row ("--", "Метка по умолчанию"): appended, or reset to "--" when `rewrite` (appended all
    // the same when the universe has no such row to reset).
    void ensureDefaultMark(std::int64_t uni, bool rewrite) const;

private:
    std::filesystem::path m_file;
};

class SettingsStore
{
public:
    explicit SettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // The first row of Properties, read in column order; nullopt when there is none. Reading stops at the
    // first value that is NULL or does not fit its size (32 bits for SelectionValue, 16 for the rest): the
    // values before it are kept and the rest stay 0.
    std::optional<SettingsRow> read() const;
    // Positions 1..6 of the row ID = 1; false (nothing written) when there is no such row.
    bool writeDefaults(const SettingsRow& defaults) const;
    // Position 7 of the row ID = 1; false when there is no such row.
    bool writeHourOffset(std::int16_t hourOffset) const;

private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
