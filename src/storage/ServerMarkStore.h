// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The players' marks of the alliance archive (table `metka` on the server and the mark of the reports), over
// one open connection, every value bound. The server keeps one row per player and universe (unique over Uni,
// Nic), so giving a mark writes that row whatever the caller's list knows, and the default row is added once.
//
//   ServerMarkStore marks(server);
//   marks.giveMark(3, "Икс", "Фарм", false);   // metka (3, Икс) = Фарм, every report of Икс in 3 too
//   marks.mayChangeMarks() == false             // a login with the reader's role only
#include "storage/MarkArchive.h"

namespace talvir::storage {

class ServerConnection;

class ServerMarkStore : public MarkArchive
{
  public:
    explicit ServerMarkStore(ServerConnection& server) : m_server(&server) {}

    std::vector<MarkRow> loadMarks(std::int64_t uni) const override;
    void giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark,
                  bool playerKnown) const override;
    [[nodiscard]] bool deleteMark(std::int64_t uni, const std::string& mark) const override;
    void ensureDefaultMark(std::int64_t uni, bool rewrite) const override;
    // Whether the login may add a mark row (its roles grant INSERT on metka).
    bool mayChangeMarks() const override;

  private:
    ServerConnection* m_server;
};

} // namespace talvir::storage
