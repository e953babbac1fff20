// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One write transaction on a connection: BEGIN IMMEDIATE at construction, rolled back unless committed.
//
//   Transaction tx(db); ...; tx.commit();            // a throw before commit() leaves the tables as they were
#include "storage/Connection.h"

namespace talvir::storage {

class Transaction
{
  public:
    explicit Transaction(Connection& connection); // BEGIN IMMEDIATE
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() noexcept; // rolls back unless committed
    void commit();

  private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace talvir::storage
