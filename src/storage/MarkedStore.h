// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marked list as the archive keeps it between runs (table `marked`, see markedTable()): the entries in
// their order, each with its number, its origin text and the 79 texts of its row copy, whatever universe
// the report came from. The whole list is written at every change, in one transaction, so the table is
// always the list as it was after the last change that could be stored, and one failed write is made good
// by the next one. An archive without the table has an empty list; reading never creates the table, and
// writing creates it only for a list with entries, so an archive that is only browsed stays untouched.
//
//   MarkedStore store(path);
//   store.save({{row, "От [1:100:5] Родина", 1}});   // CREATE TABLE IF NOT EXISTS marked, one row
//   store.load()[0].origin == "От [1:100:5] Родина"
//   store.save({});                                   // the rows are deleted, the table stays
#include "common/RowCopy.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::storage {

struct MarkedRow
{
    RowCopy row;
    std::string origin;
    std::int64_t number = 0;
    bool operator==(const MarkedRow&) const = default;
};

class MarkedStore
{
  public:
    explicit MarkedStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // The stored entries in their order; empty when the table is not there. Read on a read-only connection.
    std::vector<MarkedRow> load() const;
    // Replaces the stored entries with `rows`, in one transaction; throws Error and leaves the table as it
    // was when anything fails.
    void save(const std::vector<MarkedRow>& rows) const;

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
