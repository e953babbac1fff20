// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marked list between runs: the entries as the archive's table `marked` keeps them (storage::MarkedStore),
// with their row copies, origins, numbers and order. An entry read back gets its distance measured again from
// the planet of its origin (an origin or coordinates that do not read keep the kept text).
//
//   marked.restore(loadMarkedEntries(db));      // at start; empty for an archive without the table
//   storeMarkedEntries(db, marked.entries());   // after every add, take-back and delete; throws storage::Error
#include "browse/MarkedList.h"

#include <filesystem>
#include <vector>

namespace talvir::browse {

std::vector<MarkedEntry> loadMarkedEntries(const std::filesystem::path& db);
void storeMarkedEntries(const std::filesystem::path& db, const std::vector<MarkedEntry>& entries);

} // namespace talvir::browse
