// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerTransaction.h"

namespace talvir::storage {

ServerTransaction::ServerTransaction(ServerConnection& connection) : m_connection(connection)
{
    m_connection.exec("BEGIN");
}

ServerTransaction::~ServerTransaction() noexcept
{
    if (m_done || !m_connection.isOpen())
        return;
    try {
        m_connection.exec("ROLLBACK");
    } catch (const Error&) {
        // A connection lost here keeps nothing of the transaction either.
    }
}

void ServerTransaction::commit()
{
    m_connection.exec("COMMIT");
    m_done = true;
}

} // namespace talvir::storage
