// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paging arithmetic of the report list. The list has slots 0..50; a page shows the result rows
// PageStart .. PageStart + LastSlot. "След" moves on by PageSize + 1 rows, "Пред" back by the same.
//
// Every button press is: its step (run, next or previous), then render(), then layout(). run() and next()
// use the PageSize of the last layout(), so the window lays out once at start-up and on every resize.
//
//   Pager p;  p.layout(50);                    // start-up: "Пред" and "След" disabled
//   p.run(120); p.render(); p.layout(50);      // slots {0..50}: firstShownText() "1", lastShownText() "51"
//   p.next();   p.render(); p.layout(50);      // rows 52-102, "Пред" and "След" enabled
//   p.next();   p.render(); p.layout(50);      // rows 103-120, "След" disabled
#include <cstdint>
#include <string>
#include <vector>

namespace talvir::browse {

class Pager
{
  public:
    static constexpr std::int64_t kRowCapacity = 50; // RowCapacity: slots 0..50

    // Page layout step 1: PageSize from the table area height and one row height (both in pixels):
    // round(areaHeight / rowHeight) - 3, halves to even, capped at 50.
    static std::int64_t pageSizeFor(int areaHeight, int rowHeight);

    void run(std::int64_t resultCount); // Run: PageStart 0, NextRow 0, LastSlot (step 5)
    void next();                        // "След": LastSlot from NextRow; enables "Пред"
    void previous();                    // "Пред"
    void layout(std::int64_t pageSize); // Page layout steps 1-4 (button states)
    // Render: PageStart := NextRow, fills slots 0..LastSlot; returns the result row of each slot (RowRecord)
    std::vector<std::int64_t> render();

    std::int64_t pageSize() const { return m_pageSize; }
    std::int64_t pageStart() const { return m_pageStart; }
    std::int64_t nextRow() const { return m_nextRow; }
    std::int64_t lastSlot() const { return m_lastSlot; }
    std::int64_t resultCount() const { return m_resultCount; }
    bool previousEnabled() const { return m_previousEnabled; } // button states (enabled = green)
    bool nextEnabled() const { return m_nextEnabled; }
    std::string firstShownText() const; // LabelNachalo: PageStart + 1
    std::string lastShownText() const;  // LabeKonez: NextRow

  private:
    std::int64_t m_pageSize = 0;
    std::int64_t m_pageStart = 0;
    std::int64_t m_nextRow = 0;
    std::int64_t m_lastSlot = 0;
    std::int64_t m_resultCount = 0;
    bool m_previousEnabled = false;
    bool m_nextEnabled = false;
    // "След" enables "Пред" (and "Пред" enables "След") after its page is laid out, so the layout's own
    // rule for the first page cannot undo it; the flags carry that last step into layout().
    bool m_enablePreviousAfterLayout = false;
    bool m_enableNextAfterLayout = false;
};

} // namespace talvir::browse
