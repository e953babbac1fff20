// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the players' marks (table `metka` and the marks in `planet`), every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   MarkStore marks(path);      marks.giveMark(3, "Икс", "Фарм", false);  // the player's reports carry it too
#include "intake/ReportRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::storage {

struct MarkRow
{
    std::int64_t id = 0;
    std::string mark, nickname;
    bool operator==(const MarkRow&) const = default;
};

class MarkStore
{
  public:
    explicit MarkStore(std::filesystem::path file) : m_file(std::move(file)) {}
    std::vector<MarkRow> loadMarks(std::int64_t uni) const; // ORDER BY mark DESC
    // The same rows as the (mark, nickname) pairs the parsers look players up in, in that order.
    intake::MarkList loadMarkList(std::int64_t uni) const;
    // Gives the mark to the player: rewrites the player's metka row when `playerKnown`, appends one otherwise
    // (also when `playerKnown` but the universe holds no row of the player), and writes the mark into all the
    // player's reports of the universe; one transaction.
    void giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark, bool playerKnown) const;
    // Deletes the mark's rows and sets "--" in every report that carried it; one transaction. False when no
    // row and no report of the universe carried the mark (nothing changed).
    [[nodiscard]] bool deleteMark(std::int64_t uni, const std::string& mark) const;
    // The default row ("--", "Метка по умолчанию"): appended, or reset to "--" when `rewrite` (appended all
    // the same when the universe has no such row to reset).
    void ensureDefaultMark(std::int64_t uni, bool rewrite) const;

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
