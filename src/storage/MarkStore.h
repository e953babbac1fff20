// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the players' marks (table `metka` and the marks in `planet`), every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   MarkStore marks(path);      marks.giveMark(3, "Икс", "Фарм", false);  // the player's reports carry it too
#include "intake/ReportRecord.h"
#include "storage/MarkArchive.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::storage {

class MarkStore : public MarkArchive
{
  public:
    explicit MarkStore(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<MarkRow> loadMarks(std::int64_t uni) const override; // ORDER BY mark DESC
    // Gives the mark to the player: rewrites the player's metka row when `playerKnown`, appends one otherwise
    // (also when `playerKnown` but the universe holds no row of the player), and writes the mark into all the
    // player's reports of the universe; one transaction.
    void giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark,
                  bool playerKnown) const override;
    // Deletes the mark's rows and sets "--" in every report that carried it; one transaction. False when no
    // row and no report of the universe carried the mark (nothing changed).
    [[nodiscard]] bool deleteMark(std::int64_t uni, const std::string& mark) const override;
    // The default row ("--", "Метка по умолчанию"): appended, or reset to "--" when `rewrite` (appended all
    // the same when the universe has no such row to reset).
    void ensureDefaultMark(std::int64_t uni, bool rewrite) const override;
    bool mayChangeMarks() const override { return true; } // a file that refuses writes says so on the write

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
