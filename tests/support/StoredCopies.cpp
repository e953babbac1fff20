// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StoredCopies.h"

#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <stdexcept>
#include <string>

namespace talvir::test {

void dropReportKeyIndex(const std::filesystem::path& file)
{
    storage::Connection::openExisting(file).exec(std::string("DROP INDEX IF EXISTS ") + storage::kReportKeyIndex);
}

void storeCopies(const std::filesystem::path& file, const std::vector<intake::ReportRecord>& records)
{
    dropReportKeyIndex(file);
    std::string columns, marks;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", \"" : "\"") + std::string(intake::columnName(j)) + "\"";
        marks += j > 1 ? ", ?" : "?";
    }
    storage::Connection db = storage::Connection::openExisting(file);
    storage::Transaction tx(db);
    storage::Statement insert = db.prepare("INSERT INTO planet (" + columns + ") VALUES (" + marks + ")");
    for (const auto& record : records) {
        for (int j = 1; j <= intake::kFieldCount; ++j) {
            const auto value = storage::columnValue(storage::reportColumnKind(j), record.at(j));
            if (!value)
                throw std::invalid_argument("field " + std::to_string(j) + " does not convert: " + record.at(j));
            insert.bind(j, *value);
        }
        insert.step();
        insert.reset();
    }
    tx.commit();
}

} // namespace talvir::test
