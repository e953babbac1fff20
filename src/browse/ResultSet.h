// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loaded result of a report query, kept compact: all texts of a row live in one character buffer and
// each field is found by a small offset, so a typical report takes a few hundred bytes.
//
//   auto out = loadResult(db, statement(state), &ownPlanets[0], SortKey::Distance, SortDirection::Ascending);
//   if (out.ok) out.rows.field(0, 78) == "5";      // the own planet's own report comes first
#include "browse/QueryBuilder.h"
#include "common/RowCopy.h"
#include "storage/ServerConnection.h"
#include "storage/UniverseStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

class ResultSet
{
  public:
    static constexpr int kFieldCount = 79; // 0 = ID, 1..77 the record fields, 78 = distance

    std::size_t size() const { return m_rows.size(); } // ResultCount
    // j 0..78: 0 = ID, 1..77 the record fields as text, 78 = distance
    std::string_view field(std::size_t row, int j) const;
    std::size_t maxTextLength(int j) const; // MaxTextLength, in characters (not bytes)
    std::size_t memoryBytes() const;        // what the loaded rows take in memory, bookkeeping included
    RowCopy copyRow(std::size_t row) const; // all 79 fields of one row, as the marked list and the detail keep them

    // Building, field by field in the order 0..78 (used by the loader and by tests).
    void reserve(std::size_t rows) { m_rows.reserve(rows); }
    void beginRow();
    void appendField(std::string_view text);
    void endRow();
    // Reorders the rows: row i becomes the old row order[i] (order is a permutation of 0..size()-1).
    void reorder(const std::vector<std::size_t>& order);
    // The longest text of field j is at least n characters (a page of a larger result carries its widths).
    void raiseMaxTextLength(int j, std::size_t n);
    // Gives back the unused end of the last block once every row is in; views taken before it are void.
    void shrinkToFit();

  private:
    // A row lives in one block: kFieldCount end offsets (uint32, relative to the row's first character)
    // followed by its characters. Blocks never move once written, so views into them stay valid, and the
    // result grows block by block instead of copying everything when a vector doubles.
    struct RowRef
    {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;
    };
    static constexpr std::size_t kHeaderBytes = kFieldCount * sizeof(std::uint32_t);

    std::vector<std::vector<char>> m_blocks;
    std::size_t m_blockUsed = 0; // bytes used in the last block
    std::vector<RowRef> m_rows;
    std::array<std::size_t, kFieldCount> m_maxLength{};
    // The row being built.
    std::string m_scratch;
    std::array<std::uint32_t, kFieldCount> m_scratchEnds{};
    int m_fieldInRow = 0;
};

struct LoadOutcome // !ok: "Не удалось обнаружить докладов." (also for an empty result)
{
    bool ok = false;
    ResultSet rows;
};

// The whole-result reference: the result index (ResultIndex.h), which the list and the command line run, is
// tested against it for every sort key; the program itself loads one row with it (loadRowById), never a list.
// Runs the query, loads every row with its distance from `ownPlanet` (nullptr/unreadable -> !ok), re-sorts by
// distance (stable) when sortKey is SortKey::Distance (ascending with SortDirection::Ascending, else descending).
LoadOutcome loadResult(const std::filesystem::path& db, const Query& query, const storage::OwnPlanetRow* ownPlanet,
                       std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection);

// The stored report `id` of universe `uni` as the list loads it: the 79 texts of a list row, slot 78 its
// distance from `ownPlanet`. nullopt when the universe holds no report of that ID (a report of another
// universe included); throws storage::Error when the archive cannot be read or the row does not load.
//
//   auto row = loadRowById(db, 17, 3, {"1", "100", "5", ""});   // (*row)[9] == "Колония", (*row)[78] == "3650"
std::optional<RowCopy> loadRowById(const std::filesystem::path& db, std::int64_t id, std::int64_t uni,
                                   const storage::OwnPlanetRow& ownPlanet);
// The same from the alliance archive; throws storage::ServerError when the server fails.
std::optional<RowCopy> loadRowById(storage::ServerConnection& server, std::int64_t id, std::int64_t uni,
                                   const storage::OwnPlanetRow& ownPlanet);

} // namespace talvir::browse
