// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marked reports: up to 51 copies of report-list rows that stay while the query or the page changes.
// Each entry keeps the row's 79 texts, its origin "От " + the own-planet text of the moment it was added,
// and its number, the count right after it was added (not renumbered when rows move up). The list also
// keeps which report-list slot was marked last (the highlighted row) and its own longest texts per column
// (MarkedTextLength), merged from the result's MaxTextLength at every add and reset when it becomes empty.
//
//   MarkedList marked;
//   marked.press(2, rows, 7, "[1:100:5] Родина") == MarkPress::Added;  // entry 0 = row 7, number 1, slot 2 lit
//   marked.press(2, rows, 7, "[1:100:5] Родина") == MarkPress::TakenBack; // the same slot again: count 0
//   ... 51 adds later, a press on an unlit slot == MarkPress::LimitReached and nothing changes
//   marked.remove(0);  // entries behind move up and keep their numbers; no slot is lit any more
//   marked.restore(loadMarkedEntries(db));   // the list of the last run, as MarkedArchive.h keeps it
#include "browse/ResultSet.h"
#include "common/RowCopy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

struct MarkedEntry
{
    RowCopy row;         // 0 ID, 1..77 the record fields, 78 the distance, as the list row had them
    std::string origin;  // "От [1:100:5] Родина"
    std::int16_t number; // the count right after the entry was added
};

enum class MarkPress {
    Added,     // the row is the new last entry and its slot is lit
    TakenBack, // the lit slot was pressed again: the last entry is gone, no slot is lit
    LimitReached, // 51 entries already: "Превышен лимит отмеченных докладов", nothing changed
    NoRow,        // the slot shows no row of the result: nothing changed
};

class MarkedList
{
  public:
    static constexpr std::size_t kCapacity = 51; // entries 0..50 (RowCapacity + 1)
    static constexpr int kLengthColumns = 70;    // MarkedTextLength covers columns 0..69
    static constexpr int kNoSlot = -1;
    using TextLengths = std::array<std::size_t, kLengthColumns>;

    // The mark button of report-list slot `slot`, which shows row `row` of `rows`.
    MarkPress press(int slot, const ResultSet& rows, std::size_t row, std::string_view ownPlanetText);
    // The delete button of marked row k; false (and no change) when there is no entry k.
    bool remove(std::size_t k);
    // The entries the archive kept from an earlier run, in their order (at most kCapacity): no slot is lit,
    // and MarkedTextLength is the entries' own longest texts, since the results they came from are gone.
    void restore(std::vector<MarkedEntry> entries);
    // The report list shows other rows now (a run, a page move): no slot is lit any more.
    void clearHighlight() { m_highlightedSlot = kNoSlot; }

    const std::vector<MarkedEntry>& entries() const { return m_entries; }
    std::size_t count() const { return m_entries.size(); }
    int highlightedSlot() const { return m_highlightedSlot; } // kNoSlot when none
    std::size_t textLength(int column) const;                 // MarkedTextLength of column 0..69, else 0

  private:
    void emptied();

    std::vector<MarkedEntry> m_entries;
    TextLengths m_textLength{};
    int m_highlightedSlot = kNoSlot;
};

} // namespace talvir::browse
