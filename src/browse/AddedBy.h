// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who added the report of a list row (or a marked entry) to the alliance archive and when the server got it:
// the stored report of the row's ID that still has the row's key (universe, coordinates, planet name, date),
// so an entry copied from the local archive, whose ID means another report on the server, gets nothing.
//
//   auto added = addedBy(server, "3", row);   // added->sender == "anna", added->receivedSeconds == 1798135380
#include "common/RowCopy.h"
#include "storage/ServerConnection.h"
#include "storage/ServerReportStore.h"

#include <optional>
#include <string_view>

namespace talvir::browse {

// nullopt when the row's ID, coordinates, date or the universe number do not read, or the archive holds no such
// report. Throws storage::ServerError.
std::optional<storage::ReportAdded> addedBy(storage::ServerConnection& server, std::string_view universe,
                                            const RowCopy& row);

} // namespace talvir::browse
