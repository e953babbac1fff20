// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result of a report query as the report list pages it, without the rows themselves: the report IDs in
// the list's order (8 bytes a row) and, for the columns whose width follows the whole result (name,
// nickname, alliance, mark), their longest text and their different texts. Each page reads its at most 51
// rows by ID when it is shown (readPage), on a connection of its own, so no connection stays open between
// user actions and memory stays a few bytes a row whatever the size of the result.
//
// Order: the query's own order with ties broken by ID in the same direction. "По расстоянию" sorts by the
// distance from the own planet in the chosen direction; equal distances keep the database's order (its
// distance from 1:11:11), then ID. "По добыче в час" sorts by the loot per hour of a raid from the own planet
// (RaidFigures) in the chosen direction, then ID. The distance, time and loot orders are sorted here from keys
// read in the same pass (16 bytes a row), split over a few ID ranges on a large archive; every other order is
// the database's. Each page carries the loot cells of its rows.
//
//   auto out = runResult(db, built.state, &own, SortKey::Distance, SortDirection::Ascending);
//   out.ok && out.result.size() == 120 && out.result.id(0) == 17;        // report 17 is the nearest
//   PageRows page = readPage(db, out.result, 51, 51);                     // rows 52..102 of the result
//   page.positions[0] == 51, page.rows.field(0, 78) == its distance text  // a report deleted since is left out
#include "browse/ArrivalResources.h"
#include "browse/OlderSections.h"
#include "browse/QueryBuilder.h"
#include "browse/RaidFigures.h"
#include "browse/ResultSet.h"
#include "storage/Connection.h"
#include "storage/ServerConnection.h"
#include "storage/UniverseStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::browse {

class ResultIndex
{
  public:
    static constexpr int kFirstWidthField = 6; // nic, aliance, metka, PlanetName: fields 6..9
    static constexpr int kLastWidthField = 9;

    std::size_t size() const { return m_ids.size(); } // ResultCount
    std::int64_t id(std::size_t row) const { return m_ids.at(row); }
    // MaxTextLength of fields 6..9 over the whole result, in characters; 0 for any other field.
    std::size_t maxTextLength(int field) const;
    // The different texts of field 6..9 over the whole result (empty for any other field), for the drawn widths.
    const std::vector<std::string>& distinctTexts(int field) const;
    std::size_t memoryBytes() const;                      // what the result keeps between user actions
    std::size_t peakBytes() const { return m_peakBytes; } // the most the run held at once, sort keys included
    const std::array<std::int16_t, 3>& ownPlanet() const { return m_own; } // the distances' origin
    const RaidFlight& raid() const { return m_raid; } // the universe's figures the loot cells were made for
    // "К прилёту": the clock the loot figures count the resources on arrival by; none: the reported ones.
    const std::optional<ArrivalClock>& arrival() const { return m_arrival; }

  private:
    friend struct ResultBuilder;
    static constexpr std::size_t kWidthFields = kLastWidthField - kFirstWidthField + 1;

    std::vector<std::int64_t> m_ids;
    std::array<std::vector<std::string>, kWidthFields> m_texts{};
    std::array<std::size_t, kWidthFields> m_maxLength{};
    std::array<std::int16_t, 3> m_own{};
    RaidFlight m_raid;
    std::optional<ArrivalClock> m_arrival;
    std::size_t m_peakBytes = 0;
};

struct RunOutcome // !ok: "Не удалось обнаружить докладов." (also for an empty result)
{
    bool ok = false;
    ResultIndex result;
};

// Runs the query of `state` ("SELECT ... FROM planet" + coordinate, time and filter clauses, its order):
// nullptr or an unreadable own planet, an invalid statement, a report coordinate that does not read, a
// missing archive (never created) or an empty result give !ok. `raid` is the universe's speed and drives for
// the loot per hour (its sort and the pages' loot cells). "Только последние" in the distance, time and loot orders
// is kept by the pass itself (NewestReports.h); in the database's orders the statement asks for a newer report,
// through the archive's index of each planet's reports, which an archive without one gets first
// (storage/PlanetIndex.h); a read-only one is queried without it.
RunOutcome runResult(const std::filesystem::path& db, const QueryState& state, const storage::OwnPlanetRow* ownPlanet,
                     std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection,
                     const RaidSetting& raid = {}, const std::optional<ArrivalClock>& atArrival = std::nullopt);

// The same over the reports of the alliance archive on `server`, read in one streamed pass (the server's rows
// come one at a time, so the client holds the same few bytes a row as over a local archive). Throws
// storage::ServerError when the server fails or the connection is lost; !ok as above otherwise.
RunOutcome runServerResult(storage::ServerConnection& server, const QueryState& state,
                           const storage::OwnPlanetRow* ownPlanet, std::optional<SortKey> sortKey,
                           std::optional<SortDirection> sortDirection, const RaidSetting& raid = {},
                           const std::optional<ArrivalClock>& atArrival = std::nullopt);

struct PageRows
{
    ResultSet rows;                      // the 79 texts of each row, slot 78 its distance; widths of the result
    std::vector<std::int64_t> positions; // positions[i]: the result row (0-based) that rows row i is
    std::vector<LootCells> loot;         // loot[i]: "Добыча", "Б. тр.", "Добыча/ч" of rows row i
    std::vector<LootCells> fullLoot;     // the same as full whole numbers
    std::vector<FilledSections> filled;  // filled[i]: the sections rows row i lacks, from older reports
    // With "К прилёту", the loot figures count the resources expected on arrival; reportedOnly[i]: row i had
    // no buildings known from any report, so its loot is that of the reported resources.
    std::vector<bool> reportedOnly;
    // senders[i]: the login that added row i to the alliance archive ("Добавил"); empty from a local archive.
    std::vector<std::string> senders;
};

// Rows first .. first + count - 1 of the result (as far as it goes), read by ID in the result's order with
// their current values and the sections they lack from older reports; a report deleted since the run is left
// out. Throws storage::Error when the archive
// cannot be read.
PageRows readPage(const std::filesystem::path& db, const ResultIndex& result, std::size_t first, std::size_t count);
// The same on a connection the caller holds (talvir-cli reads a whole result page after page).
PageRows readPage(storage::Connection& connection, const ResultIndex& result, std::size_t first, std::size_t count);
// The same from the alliance archive. Throws storage::ServerError.
PageRows readPage(storage::ServerConnection& server, const ResultIndex& result, std::size_t first, std::size_t count);

} // namespace talvir::browse
