// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/MarkedStore.h"

#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace talvir::storage {
namespace {

// The columns after Position in table order: Number, Origin, then the 79 texts.
std::string columnList()
{
    std::string names;
    const auto& columns = markedTable().columns;
    for (std::size_t i = 1; i < columns.size(); ++i)
        names += (i > 1 ? ", \"" : "\"") + columns[i].name + "\"";
    return names;
}

bool tableExists(Connection& db)
{
    Statement find = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    find.bind(1, markedTable().name);
    return find.step();
}

} // namespace

std::vector<MarkedRow> MarkedStore::load() const
{
    Connection db = Connection::openExisting(m_file, true);
    std::vector<MarkedRow> rows;
    if (!tableExists(db))
        return rows;
    Statement query = db.prepare("SELECT " + columnList() + " FROM marked ORDER BY Position, rowid");
    while (query.step()) {
        MarkedRow row;
        row.number = query.integer(0);
        row.origin = query.text(1);
        for (int j = 0; j < kRowFieldCount; ++j)
            row.row[static_cast<std::size_t>(j)] = query.text(2 + j);
        rows.push_back(std::move(row));
    }
    return rows;
}

void MarkedStore::save(const std::vector<MarkedRow>& rows) const
{
    Connection db = Connection::openExisting(m_file);
    Transaction tx(db);
    if (!tableExists(db)) {
        if (rows.empty())
            return; // nothing to keep: an archive that never had a marked report gets no table
        db.exec(createMarkedTableSql());
    }
    db.exec("DELETE FROM marked");
    std::string marks = "?1";
    for (int i = 2; i <= kRowFieldCount + 3; ++i)
        marks += ", ?" + std::to_string(i);
    Statement insert = db.prepare("INSERT INTO marked (Position, " + columnList() + ") VALUES (" + marks + ")");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MarkedRow& row = rows[k];
        Bindings values{static_cast<std::int64_t>(k), row.number, row.origin};
        for (const std::string& text : row.row)
            values.emplace_back(text);
        insert.bindAll(values);
        insert.step();
        insert.reset();
    }
    tx.commit();
}

} // namespace talvir::storage
