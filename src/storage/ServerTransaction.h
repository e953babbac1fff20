// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One transaction on the alliance archive, rolled back unless committed; and the retry of a whole
// transaction that the server ended with a serialization failure or a deadlock (SQLSTATE 40001, 40P01),
// at most kConflictRetries times after the first try.
//
//   ServerTransaction tx(server); server.exec(...); tx.commit();   // a throw before commit() keeps nothing
//   int stored = inServerTransaction(server, [&] { return save(server, batch); });
#include "storage/ServerConnection.h"

#include <type_traits>

namespace talvir::storage {

inline constexpr int kConflictRetries = 5;

class ServerTransaction
{
  public:
    explicit ServerTransaction(ServerConnection& connection); // BEGIN
    ServerTransaction(const ServerTransaction&) = delete;
    ServerTransaction& operator=(const ServerTransaction&) = delete;
    ~ServerTransaction() noexcept; // ROLLBACK unless committed; nothing when the connection is gone
    // COMMIT. Throws NoConnection when the server does not confirm it: whether it was stored is then unknown.
    void commit();

  private:
    ServerConnection& m_connection;
    bool m_done = false;
};

// `work()` in a transaction of its own, committed when it returns; run again from the start while the server
// ends it with a Conflict, at most kConflictRetries more times. Every other failure, and the last Conflict,
// goes to the caller with nothing of the transaction kept.
template <typename Work> auto inServerTransaction(ServerConnection& connection, Work&& work)
{
    for (int attempt = 0;; ++attempt) {
        try {
            ServerTransaction tx(connection);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                tx.commit();
                return;
            } else {
                auto result = work();
                tx.commit();
                return result;
            }
        } catch (const ServerError& e) {
            if (e.failure() != ServerFailure::Conflict || attempt == kConflictRetries)
                throw;
        }
    }
}

} // namespace talvir::storage
