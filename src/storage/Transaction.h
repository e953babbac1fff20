// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One write transaction on a connection: BEGIN IMMEDIATE at construction, rolled back unless committed.
// A read transaction: the statements run in it read one state of the archive and share its lock, instead of
// each taking (and checking) the file's lock for every row.
//
//   Transaction tx(db); ...; tx.commit();            // a throw before commit() leaves the tables as they were
//   { ReadTransaction reading(db); many lookups; }   // ended (its lock given back) when it goes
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

class ReadTransaction
{
  public:
    explicit ReadTransaction(Connection& connection); // BEGIN (the lock is taken by the first read)
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction() noexcept; // ends it

  private:
    Connection& m_connection;
};

} // namespace talvir::storage
