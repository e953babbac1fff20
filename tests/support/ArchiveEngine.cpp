// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ArchiveEngine.h"

#include "storage/Connection.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "storage/ServerConnection.h"
#include "storage/ServerMarkStore.h"
#include "storage/ServerReportStore.h"
#include "storage/ServerSchema.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"

#include <stdexcept>

namespace talvir::test {

struct ArchiveEngine::Parts
{
    std::unique_ptr<TempDatabase> file;
    std::unique_ptr<ServerDatabase> database;
    std::unique_ptr<storage::ServerConnection> server;
    std::unique_ptr<storage::ReportArchive> reports;
    std::unique_ptr<storage::MarkArchive> marks;
};

ArchiveEngine::ArchiveEngine(Kind kind) : m_kind(kind), m_parts(std::make_unique<Parts>())
{
    if (kind == Local) {
        m_parts->file = std::make_unique<TempDatabase>();
        m_parts->reports = std::make_unique<storage::ReportStore>(m_parts->file->path());
        m_parts->marks = std::make_unique<storage::MarkStore>(m_parts->file->path());
        return;
    }
    m_parts->database = std::make_unique<ServerDatabase>();
    m_parts->server = std::make_unique<storage::ServerConnection>(m_parts->database->connect());
    const storage::ServerInit init = storage::initialiseServerArchive(*m_parts->server);
    if (init.outcome != storage::ServerInit::Created)
        throw std::runtime_error("alliance archive not made: " + init.message);
    m_parts->reports = std::make_unique<storage::ServerReportStore>(*m_parts->server);
    m_parts->marks = std::make_unique<storage::ServerMarkStore>(*m_parts->server);
}

ArchiveEngine::~ArchiveEngine() = default;

const storage::ReportArchive& ArchiveEngine::reports() const
{
    return *m_parts->reports;
}

const storage::MarkArchive& ArchiveEngine::marks() const
{
    return *m_parts->marks;
}

ServerDatabase& ArchiveEngine::serverDatabase() const
{
    if (!m_parts->database)
        throw std::logic_error("a local archive has no server database");
    return *m_parts->database;
}

std::vector<StoredRow> ArchiveEngine::stored(std::int64_t uni) const
{
    std::vector<StoredRow> rows;
    if (m_kind == Local) {
        auto db = storage::Connection::openExisting(m_parts->file->path());
        auto query = db.prepare("SELECT ID, PlanetName, nic, metka, date FROM planet WHERE Uni = ?1 ORDER BY ID");
        query.bind(1, uni);
        while (query.step())
            rows.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4)});
        return rows;
    }
    const auto result =
        m_parts->server->exec("SELECT ID, PlanetName, nic, metka, date FROM planet WHERE Uni = $1 ORDER BY ID", {uni});
    for (int i = 0; i < result.rows(); ++i)
        rows.push_back({result.integer(i, 0), std::string(result.text(i, 1)), std::string(result.text(i, 2)),
                        std::string(result.text(i, 3)), std::string(result.text(i, 4))});
    return rows;
}

std::ostream& operator<<(std::ostream& out, const StoredRow& row)
{
    return out << "{" << row.id << ", " << row.planetName << ", " << row.nickname << ", " << row.mark << ", "
               << row.date << "}";
}

std::string engineName(ArchiveEngine::Kind kind)
{
    return kind == ArchiveEngine::Local ? "Local" : "Server";
}

} // namespace talvir::test
