// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerMarkStore.h"

#include "storage/ServerTransaction.h"

namespace talvir::storage {

namespace {

const std::string kNoMark = "--";

constexpr const char* kSetMarkRow = "INSERT INTO metka (Metka, Nic, Uni) VALUES ($1::text, $2::text, $3::bigint)"
                                    " ON CONFLICT (Uni, Nic) DO UPDATE SET Metka = EXCLUDED.Metka";

} // namespace

std::vector<MarkRow> ServerMarkStore::loadMarks(std::int64_t uni) const
{
    // As the local archive orders them: descending in the Russian order (letter case aside), identical texts
    // together in byte order, NULL after every text, then by key.
    const ServerResult result =
        m_server->exec("SELECT Id, Metka, Nic FROM metka WHERE Uni = $1"
                       " ORDER BY Metka COLLATE talvir_ru DESC NULLS LAST, Metka COLLATE \"C\" DESC NULLS LAST, Id",
                       {uni});
    std::vector<MarkRow> rows;
    rows.reserve(static_cast<std::size_t>(result.rows()));
    for (int i = 0; i < result.rows(); ++i)
        rows.push_back({result.integer(i, 0), std::string(result.text(i, 1)), std::string(result.text(i, 2))});
    return rows;
}

void ServerMarkStore::giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark,
                               bool /*playerKnown: the unique key finds the player's row itself*/) const
{
    inServerTransaction(*m_server, [&] {
        m_server->exec(kSetMarkRow, {mark, nickname, uni});
        m_server->exec("UPDATE planet SET metka = $1::text WHERE nic = $2::text AND Uni = $3", {mark, nickname, uni});
    });
}

bool ServerMarkStore::deleteMark(std::int64_t uni, const std::string& mark) const
{
    return inServerTransaction(*m_server, [&] {
        const std::int64_t rows =
            m_server->exec("DELETE FROM metka WHERE Metka = $1::text AND Uni = $2", {mark, uni}).affected();
        const std::int64_t reports =
            m_server
                ->exec("UPDATE planet SET metka = $3::text WHERE metka = $1::text AND Uni = $2", {mark, uni, kNoMark})
                .affected();
        return rows + reports > 0;
    });
}

void ServerMarkStore::ensureDefaultMark(std::int64_t uni, bool rewrite) const
{
    const Bindings values{kNoMark, std::string(kDefaultMarkNickname), uni};
    if (rewrite)
        m_server->exec(kSetMarkRow, values);
    else
        m_server->exec("INSERT INTO metka (Metka, Nic, Uni) VALUES ($1::text, $2::text, $3::bigint)"
                       " ON CONFLICT (Uni, Nic) DO NOTHING",
                       values);
}

bool ServerMarkStore::mayChangeMarks() const
{
    return m_server
               ->exec("SELECT has_table_privilege($1::text, $2::text)",
                      {std::string("public.metka"), std::string("INSERT")})
               .text(0, 0) == "t";
}

} // namespace talvir::storage
