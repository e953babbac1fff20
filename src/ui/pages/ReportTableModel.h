// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of the report list for the shown page: one row per filled slot, the 17 text cells of a report
// and one empty column that carries the four row buttons. Slot i shows row i of the page's rows, which is
// result row rowRecord[i].
//
//   model.setPage(&page.rows, {51, 52});     // second page of a result: two slots
//   model.data(index(0, kNumber))   == "52"  // 1-based position in the result
//   model.data(index(0, kMetal))    == "3 + [8]" for a stored 368769779
//   model.data(index(0, kMoon))     == "Луна" when field 4 reads "True"
//   model.setHighlightedSlot(1);     // BackgroundRole of slot 1: yellow (255, 255, 0); a new page clears it
//   model.data(index(0, kFleet))    == "5 + [3] ▲" when the planet's previous report had less fleet; its
//                                      ToolTipRole "В предыдущем докладе (01.02.2026 10:00:00): 1200"
//   model.data(index(0, kProfit))   == "1 + [4]" ("Добыча/ч"; beside "Добыча" and "Б. тр." at the right end)
//   model.data(index(0, kDefence))  == "?" when the report did not see the defence; ToolTipRole
//                                      "Оборона не видна в докладе"; kProfit then "1 + [4] ?" (browse/ListCells.h)
//   model.data(index(0, kFleet))    == "≈ 1 + [5]" in grey (ForegroundRole) when an older report of the planet
//                                      showed the fleet this one lacks (Figures::filled)
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ListCells.h"
#include "browse/PlanetChanges.h"
#include "browse/RaidFigures.h"
#include "browse/ResultSet.h"
#endif

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace talvir::ui {

class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // Columns, left to right.
    enum Column {
        kNumber,
        kMoon,
        kDistance,
        kGalaxy,
        kSystem,
        kPosition,
        kPlanetName,
        kNickname,
        kAlliance,
        kMark,
        kButtons,
        kMetal,
        kCrystal,
        kDeuterium,
        kEnergy,
        kFleet,
        kDefence,
        kDate,
        kLoot,
        kTransports,
        kProfit,
        kColumnCount
    };

    // What the page shows beside its rows' fields: the loot cells and the changes since each planet's
    // previous report, one entry per row (either may be empty: no loot cells, no arrows).
    struct Figures
    {
        std::vector<browse::LootCells> loot;
        std::vector<browse::LootCells> fullLoot; // the same as full numbers, for Ctrl+C
        std::vector<browse::RowChanges> changes;
        std::vector<browse::FilledSections> filled; // sections the reports lack, from older reports
        std::vector<bool> reportedOnly; // "К прилёту" without buildings known: the loot of the report
    };

    explicit ReportTableModel(QObject* parent = nullptr);

    // Shows `rowRecord.size()` slots, slot i from row i of `rows`, which must outlive the page.
    void setPage(const browse::ResultSet* rows, std::vector<std::int64_t> rowRecord, Figures figures = {});
    const Figures& figures() const { return m_figures; }
    // The slot painted yellow (-1: none); setPage clears it.
    void setHighlightedSlot(int slot);
    int highlightedSlot() const { return m_highlightedSlot; }
    // The compact form of the number cells, or full numbers, grouped ("Просмотр" > "Полные числа").
    void setNumberForm(browse::NumberForm form);
    browse::NumberForm numberForm() const { return m_form; }
    // The columns written as numbers, compact or in full: the six report numbers and the three loot columns.
    static bool isNumberColumn(int column);
    // The result field a column shows (1..78), or 0 for the row number, the buttons and the loot columns.
    static int fieldOf(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    browse::ListCell cell(int slot, int column) const;
    const browse::Change* changeOf(int slot, int column) const;
    const browse::FilledSections* filledOf(std::size_t row) const;

    const browse::ResultSet* m_rows = nullptr;
    Figures m_figures;
    std::vector<std::int64_t> m_rowRecord;
    int m_highlightedSlot = -1;
    browse::NumberForm m_form = browse::NumberForm::Compact;
};

} // namespace talvir::ui
