// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/MarkStore.h"

#include "storage/Connection.h"
#include "storage/Transaction.h"

namespace talvir::storage {

namespace {

// Runs one statement; the rows it changed.
std::int64_t run(Connection& db, const char* sql, const Bindings& values)
{
    Statement st = db.prepare(sql);
    st.bindAll(values);
    st.step();
    return db.changes();
}

} // namespace

std::vector<MarkRow> MarkStore::loadMarks(std::int64_t uni) const
{
    Connection db = Connection::openExisting(m_file);
    // Descending in the Russian order; identical texts stay together (the dialog lists each mark once, when
    // it differs from the row before), and the key keeps the order of equal rows fixed.
    Statement query = db.prepare("SELECT Id, Metka, Nic FROM metka WHERE Uni = ?1"
                                 " ORDER BY Metka COLLATE russian DESC, Metka DESC, Id");
    query.bind(1, uni);
    std::vector<MarkRow> rows;
    while (query.step())
        rows.push_back({query.integer(0), query.text(1), query.text(2)});
    return rows;
}

void MarkStore::giveMark(std::int64_t uni, const std::string& nickname, const std::string& mark, bool playerKnown) const
{
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    if (playerKnown)
        run(db, "UPDATE metka SET Metka = ?1 WHERE Nic = ?2 AND Uni = ?3", {mark, nickname, uni});
    // A player the caller's list knows may still have no row in this universe (the list was loaded for another
    // one): the row is appended then, so the mark is not lost for the reports parsed later.
    if (!playerKnown || db.changes() == 0)
        run(db, "INSERT INTO metka (Metka, Nic, Uni) VALUES (?1, ?2, ?3)", {mark, nickname, uni});
    run(db, "UPDATE planet SET metka = ?1 WHERE nic = ?2 AND Uni = ?3", {mark, nickname, uni});
    tx.commit();
}

bool MarkStore::deleteMark(std::int64_t uni, const std::string& mark) const
{
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    const std::int64_t rows = run(db, "DELETE FROM metka WHERE Metka = ?1 AND Uni = ?2", {mark, uni});
    const std::int64_t reports = run(db, "UPDATE planet SET metka = '--' WHERE metka = ?1 AND Uni = ?2", {mark, uni});
    tx.commit();
    return rows + reports > 0;
}

void MarkStore::ensureDefaultMark(std::int64_t uni, bool rewrite) const
{
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    const std::string nickname = kDefaultMarkNickname;
    // A reset finds no default row in a universe that never had one: it is appended there, as without the
    // reset, so the next load lists "--".
    const bool reset =
        rewrite && run(db, "UPDATE metka SET Metka = '--' WHERE Nic = ?1 AND Uni = ?2", {nickname, uni}) > 0;
    if (!reset)
        run(db, "INSERT INTO metka (Metka, Nic, Uni) VALUES ('--', ?1, ?2)", {nickname, uni});
    tx.commit();
}

} // namespace talvir::storage
