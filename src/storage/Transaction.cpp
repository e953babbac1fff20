// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Transaction.h"

#include "storage/Connection.h"

#include <sqlite3.h>

namespace talvir::storage {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    // IMMEDIATE takes the write lock now, so a busy archive fails here rather than half-way through a batch.
    m_connection.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() noexcept
{
    if (!m_done)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_connection.exec("COMMIT"); // throws on failure; the destructor then rolls back
    m_done = true;
}

ReadTransaction::ReadTransaction(Connection& connection) : m_connection(connection)
{
    m_connection.exec("BEGIN");
}

ReadTransaction::~ReadTransaction() noexcept
{
    // Nothing was written: ending it only gives the lock back.
    sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace talvir::storage
