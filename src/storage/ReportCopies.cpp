// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportCopies.h"

#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <sqlite3.h>

namespace talvir::storage {

namespace {

// Every row that is not the first (lowest ID) of its report. GROUP BY takes NULLs as equal, so rows written
// by other tools with an empty key column are copies of each other too.
constexpr const char* kCopies = "SELECT ID FROM planet WHERE ID NOT IN (SELECT min(ID) FROM planet GROUP BY Uni,"
                                " GalaxyID, SolarsystemID, PlanetID, PlanetName, date)";

// The definition the archive holds under the index's name; empty when there is no such index.
std::string keyIndexDefinition(Connection& db)
{
    Statement index = db.prepare("SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = ?1");
    index.bind(1, std::string(kReportKeyIndex));
    return index.step() ? index.text(0) : std::string();
}

} // namespace

CopyRemovalPlan planCopyRemoval(const std::filesystem::path& file)
{
    Connection db = Connection::openExisting(file, true);
    Statement count = db.prepare(std::string("SELECT count(*) FROM (") + kCopies + ")");
    count.step();
    CopyRemovalPlan plan;
    plan.copies = count.integer(0);
    if (plan.copies > 0)
        plan.question = "Повторов докладов в базе данных: " + std::to_string(plan.copies) + ". Удалить их?";
    else
        plan.nothing = "Повторов докладов в базе данных нет.";
    return plan;
}

std::int64_t removeReportCopies(const std::filesystem::path& file)
{
    Connection db = Connection::openExisting(file);
    Transaction tx(db);
    db.exec(std::string("DELETE FROM planet WHERE ID IN (") + kCopies + ")");
    const std::int64_t removed = db.changes();
    const std::string definition = keyIndexDefinition(db);
    if (definition.empty())
        db.exec(kReportKeyIndexSql);
    else if (definition != kReportKeyIndexSql)
        // Another index under this name: saves would not be guarded as they seem to be.
        throw Error(SQLITE_ERROR, std::string("index ") + kReportKeyIndex + " is defined otherwise: " + definition);
    tx.commit();
    return removed;
}

std::string copiesRemovedMessage(std::int64_t removed)
{
    return "Повторы докладов удалены: " + std::to_string(removed) + ".";
}

} // namespace talvir::storage
