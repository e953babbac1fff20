// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report query of the reports tab, built from the choices of its lists (QueryChoices.h) and the texts
// typed into its boxes. The query has four sections (coordinates, time, filter, order); each one reads its
// own controls and yields a clause with bound parameters and a part of the description. A section whose list
// has nothing chosen, or a coordinate section whose numbers do not read, keeps the clause and description
// part of the last build.
//
//   QueryRequest c;  c.selectionMode = Selection::Distance; c.selectionAmount = "20001";
//   c.timeMode = TimeWindow::All; c.filterKind = FilterKind::None; c.sortKey = SortKey::Time;
//   c.sortDirection = SortDirection::Descending;
//   c.ownPlanetText = "[1:150:7] Родина"; c.ownPlanetIndex = 0;          // context: OwnPlanets, universe "3"
//   auto r = buildQuery(c, context, QueryState{});
//   r.description == "От планеты [1:150:7] Родина С расстояние до 20001 сортировка По времени По убыванию"
//   statement(r.state).sql == "SELECT * FROM planet WHERE talvir_distance(?, ?, ?, GalaxyID, SolarsystemID,"
//                             " PlanetID) < ? AND Uni = ? ORDER BY date DESC"      // bindings 1, 150, 7, 20001, 3
//
// Every value is bound; the time windows are bound as "YYYY-MM-DD HH:MM:SS" moments computed once per build
// from context.now (a window ends at the server's now, that is now + HourOffset hours when the server is ahead,
// else now), and text orders use COLLATE russian.
#include "browse/QueryChoices.h"
#include "common/DateTime.h"
#include "storage/Connection.h"
#include "storage/UniverseStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

struct QueryRequest // the filter controls of the reports tab: the lists' choices (none: nothing chosen), the texts
{
    std::optional<Selection> selectionMode;     // Combo2
    std::string selectionAmount;                // Text4
    std::optional<TimeWindow> timeMode;         // Combo3
    std::string timeAmount;                     // Text5 (in "Календарь" the calendar text)
    std::optional<FilterKind> filterKind;       // Combo4 (FilterKind::Alliances from the command line)
    std::string filterValue;                    // Combo1
    std::optional<SortKey> sortKey;             // Combo5 (SortKey::Alliances from the command line)
    std::optional<SortDirection> sortDirection; // Combo6
    std::string ownPlanetText;                  // Combo7 text
    int ownPlanetIndex = -1;                    // Combo7 index
    bool latestOnly = false; // "Только последние" (latestOnly): of each planet only its newest report
    bool atArrival = false;  // "К прилёту" (atArrival): the loot of the resources expected on arrival
};

struct QueryContext
{
    std::vector<storage::OwnPlanetRow> ownPlanets; // OwnPlanets of the universe
    std::string universe;                          // text of the universe selector Combo8
    std::int16_t hourOffset = 0;                   // HourOffset
    DateTime now;                                  // local time of the build
};

struct Clause
{
    std::string sql;
    storage::Bindings bindings;
    bool operator==(const Clause&) const = default;
};

struct QueryState // held by the window between builds; all empty at start-up
{
    Clause coordinate, time, filter, order; // CoordinateClause, TimeClause, FilterClause, OrderClause
    Clause latest; // "Только последние": no newer report of the planet among the selected ones; empty when off
    std::string planetPart, timePart, coordinatePart, filterPart;
    std::string latestPart;          // " последние доклады" when set
    std::optional<SortKey> orderKey; // the key `order` sorts by; none while it is empty
    bool orderDescending = false;    // `order` sorts downwards
};

struct BuildResult
{
    QueryState state;
    std::string description;                        // text for Label7
    std::optional<std::string> selectionAmountText; // set when Text4 must be repaired (to "1")
    std::optional<std::string> timeAmountText;      // set when Text5 must be repaired (to "1")
    std::optional<bool> selectionAmountVisible;     // Text4 shown/hidden when the coordinate section decided it
    std::optional<bool> timeAmountVisible;          // Text5 shown/hidden when the time section decided it
    bool calendarPanelPlaced = false;               // "Календарь": Frame3 goes to its display position
};

BuildResult buildQuery(const QueryRequest& controls, const QueryContext& context, const QueryState& previous);

struct Query
{
    std::string sql;
    storage::Bindings bindings;
};

// The condition of "Только последние" over the selection of `state`: a report stays when no report of the same
// planet (universe, coordinates, planet name) that the same coordinate, time and filter clauses select is newer
// (a later date, or the same date and a higher ID). `index` names the archive's index of each planet's reports
// (storage/PlanetIndex.h), which then serves the search for a newer one: left to itself the planner may walk the
// selection's time window or system range once a row instead.
Clause latestClause(const QueryState& state, std::string_view index = {});

// Whether the selection of `state` narrows the reports by an index (a time window, a galaxy or system range, a
// player or a mark) and not by the universe alone.
bool narrowedByIndex(const QueryState& state);
// The universe the selection of `state` keeps (the "Uni = ?" its filter ends with); none before a filter was built.
std::optional<storage::Value> selectedUniverse(const QueryState& state);

// "SELECT * FROM planet" + the coordinate, time, filter and latest clauses and the order, bindings in order.
Query statement(const QueryState& state);

// A statement of this builder (or of the result pass and page reader) as the alliance archive's server takes it:
// the parameters numbered ($1, $2, … for "?" in order, $N for "?N"), the collation talvir_ru for russian, the
// SQLite planner's hints (NOT INDEXED, INDEXED BY) left out, the empty window's "0" as false, and each term of
// the statement's own order placing NULL where SQLite does (first upwards, last downwards). The functions, the
// columns (lower-case on the server, unquoted here) and the values are the same, so both engines select and
// order alike.
//
//   serverSql("SELECT * FROM planet WHERE nic = ? AND Uni = ? ORDER BY nic COLLATE russian DESC")
//       == "SELECT * FROM planet WHERE nic = $1 AND Uni = $2 ORDER BY nic COLLATE talvir_ru DESC NULLS LAST"
std::string serverSql(std::string_view sql);

// The time amount of "Календарь" as the time section reads it: the calendar panel's "27/6/2009", or a date typed
// day first ("27.06.2009", "1/1/26") or year first ("2009-06-27"), a time of day allowed after it; nullopt for
// any other text or a day that does not exist (the window then selects no report).
std::optional<DateTime> calendarDate(std::string_view text);

} // namespace talvir::browse
