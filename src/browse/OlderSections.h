// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections a row's report lacks, known from the newest older report of the same planet that has them
// (storage/OlderReports.h): the report list, the marked list and the detail tab show a missing fleet, defence,
// buildings or research section from there. The stored record never changes. One statement for a page.
//
//   auto filled = olderSections(connection, {RowFields(page.rows, 0), RowFields(entry.row)});
//   filled[0].fleet()  == nullptr          // the row holds its fleet, or no older report of the planet does
//   filled[1].defence()->at(RowField::DefencePower) == "1200"   // the older report, as the list reads a row
//   filled[1].defence()->at(RowField::date) == "24.12.2026 18:03:00"
#include "browse/ResultColumns.h"
#include "common/RowCopy.h"
#include "storage/Connection.h"
#include "storage/ServerConnection.h"

#include <array>
#include <memory>
#include <vector>

namespace talvir::browse {

// The sections in the order of their flags, fields 74..77.
enum class Section { Fleet = 0, Defence = 1, Buildings = 2, Research = 3 };

struct FilledSections
{
    // The older report each section comes from (0 ID, 1..77 as the list reads a row, slot 78 empty); null when
    // the row holds that section itself or no older report of the planet has it. One report may serve several.
    std::array<std::shared_ptr<const RowCopy>, 4> from;

    const RowCopy* source(Section s) const { return from[static_cast<std::size_t>(s)].get(); }
    const RowCopy* fleet() const { return source(Section::Fleet); }
    const RowCopy* defence() const { return source(Section::Defence); }
    const RowCopy* buildings() const { return source(Section::Buildings); }
    const RowCopy* research() const { return source(Section::Research); }
};

// One entry per row. A row whose ID or coordinates do not read gets nothing filled. Throws storage::Error
// when the archive cannot be read.
std::vector<FilledSections> olderSections(storage::Connection& connection, const std::vector<RowFields>& rows);
// The rows of a page.
std::vector<FilledSections> olderSections(storage::Connection& connection, const ResultSet& rows);
// The same from the alliance archive. Throws storage::ServerError.
std::vector<FilledSections> olderSections(storage::ServerConnection& server, const std::vector<RowFields>& rows);
std::vector<FilledSections> olderSections(storage::ServerConnection& server, const ResultSet& rows);

// Whole hours from the older report's date to the row's own, rounded down ("6" for 6 h 59 min); 0 when a
// date does not read or the older one is not earlier.
std::int64_t hoursEarlier(std::string_view rowDate, std::string_view olderDate);

} // namespace talvir::browse
