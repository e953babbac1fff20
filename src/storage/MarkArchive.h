// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The players' marks (table `metka` and the mark of their reports) whichever archive holds them: the local
// file (MarkStore) or the alliance archive on a server (ServerMarkStore).
//
//   const MarkArchive& marks = onServer ? serverMarks : localMarks;
//   marks.giveMark(3, "Икс", "Фарм", false);   // the player's row and every report of the player carry it
//   marks.mayChangeMarks() == false             // a login of the alliance archive that may only read
#include "intake/ReportRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvir::storage {

struct MarkRow
{
    std::int64_t id = 0;
    std::string mark, nickname;
    bool operator==(const MarkRow&) const = default;
};

// The nickname of the default row that makes "--" one of the marks to choose from.
inline constexpr const char* kDefaultMarkNickname = "Метка по умолчанию";

class MarkArchive
{
  public:
    virtual ~MarkArchive() = default;

    // Descending in the Russian order, identical texts together, equal rows by their key.
    virtual std::vector<MarkRow> loadMarks(std::int64_t uni) const = 0;
    // The same rows as the (mark, nickname) pairs the parsers look players up in, in that order.
    intake::MarkList loadMarkList(std::int64_t uni) const;
    // Gives the mark to the player (the player's metka row and all the player's reports of the universe), in one
    // transaction. `playerKnown`: the caller's list has a row of the player to rewrite.
    virtual void giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark,
                          bool playerKnown) const = 0;
    // Deletes the mark's rows and sets "--" in every report that carried it; one transaction. False when no
    // row and no report of the universe carried the mark (nothing changed).
    [[nodiscard]] virtual bool deleteMark(std::int64_t uni, const std::string& mark) const = 0;
    // The default row ("--", kDefaultMarkNickname): added, or reset to "--" when `rewrite`.
    virtual void ensureDefaultMark(std::int64_t uni, bool rewrite) const = 0;
    // Whether this archive lets the user write marks at all (a reader's login of the alliance archive does not).
    virtual bool mayChangeMarks() const = 0;
};

} // namespace talvir::storage
