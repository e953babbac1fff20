// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of the marked list: one row per marked entry, in the order of the entries (a delete moves the
// rows behind it up), with the number the entry got when it was added, its distance and origin, and the
// report's cells as the report list shows them; one empty column carries the row buttons.
//
//   model.setEntries(&marked.entries());     // after every add, take-back or delete
//   model.data(index(0, kNumber))  == "2"    // entry 1 was deleted: the row keeps its number
//   model.data(index(0, kOrigin))  == "От [1:100:5] Родина"
//   model.data(index(0, kMetal))   == "3 + [8]" for a stored 368769779
//   model.setRaid({"1", "0", "0", "0"});     // "Добыча", "Б. тр.", "Добыча/ч" from each entry's origin planet
//   model.data(index(0, kFleet))   == "?" when the report did not see the fleet; tooltips as the report list's
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ArrivalResources.h"
#include "browse/ListCells.h"
#include "browse/MarkedList.h"
#include "browse/RaidFigures.h"
#endif

#include <QAbstractTableModel>

#include <vector>

namespace talvir::ui {

class MarkedTableModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // Columns, left to right.
    enum Column {
        kNumber,
        kDistance,
        kOrigin,
        kMoon,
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

    explicit MarkedTableModel(QObject* parent = nullptr);

    // Shows the entries; they must outlive the model's use of them (the page owns both). `filled`: per entry
    // the sections its report lacks, from older reports of the archive in use (none: "?" stays).
    void setEntries(const std::vector<browse::MarkedEntry>* entries, std::vector<browse::FilledSections> filled = {});
    // The universe's speed and drives for the loot per hour, flown from the planet in each entry's origin.
    void setRaid(const browse::RaidSetting& raid);
    // "К прилёту": the loot cells count the resources expected when a raid from each entry's origin lands.
    void setArrival(const std::optional<browse::ArrivalClock>& arrival);
    // The compact form of the number cells, or full numbers, grouped ("Просмотр" > "Полные числа").
    void setNumberForm(browse::NumberForm form);
    static bool isNumberColumn(int column); // the six report numbers and the three loot columns
    // The report field a column shows (1..78), or 0 for the number, the origin and the buttons.
    static int fieldOf(int column);
    QString cellText(int row, int column) const;
    browse::ListCell cell(int row, int column) const;      // the text and the tooltip
    const browse::FilledSections* filledOf(int row) const; // null when none was given for the entry
    const browse::LootCells* fullLoot(int row) const;      // the loot cells as full numbers; null: no entry

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    void computeLoot();

    const std::vector<browse::MarkedEntry>* m_entries = nullptr;
    browse::RaidSetting m_raid;
    struct Loot
    {
        browse::LootCells shown, full;
        bool reportedOnly = false; // on arrival without buildings known: the reported resources
    };
    std::optional<browse::ArrivalClock> m_arrival;
    std::vector<Loot> m_loot; // one per entry
    std::vector<browse::FilledSections> m_filled;
    browse::NumberForm m_form = browse::NumberForm::Compact;
};

} // namespace talvir::ui
