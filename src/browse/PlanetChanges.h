// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the fleet and defence values of the rows of a list page differ from the same planet's previous report
// in the archive: the report of the same universe, coordinates and planet name that comes just before it by
// date, then ID (not the row before it in the list). Only known values are compared: when this report or the
// previous one lacks the fleet (defence) section, the fleet (defence) has no change. One query for the whole
// page, served by the planet index.
//
//   auto changes = planetChanges(connection, page.rows);   // one entry per row of the page
//   changes[0].fleet.direction == Change::Up               // 5000 now, 1200 in the report before
//   changes[0].fleet.previous == "1200", changes[0].fleet.previousDate == "01.02.2026 10:00:00"
//   changes[1].fleet.direction == Change::None             // no earlier report, or the same value
#include "browse/ResultSet.h"
#include "storage/Connection.h"
#include "storage/ServerConnection.h"

#include <string>
#include <vector>

namespace talvir::browse {

struct Change
{
    enum Direction { None, Up, Down } direction = None;
    std::string previous;     // the previous report's value as the list writes it (with Up or Down)
    std::string previousDate; // its date, DD.MM.YYYY HH:MM:SS
    bool operator==(const Change&) const = default;
};

struct RowChanges
{
    Change fleet;   // field 56, AssaultPower
    Change defence; // field 57, DefencePower
};

// One entry per row of `rows` (their field 0 is the report ID). Throws storage::Error when the archive cannot
// be read.
std::vector<RowChanges> planetChanges(storage::Connection& connection, const ResultSet& rows);
// The same from the alliance archive. Throws storage::ServerError.
std::vector<RowChanges> planetChanges(storage::ServerConnection& server, const ResultSet& rows);

} // namespace talvir::browse
