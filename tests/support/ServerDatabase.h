// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database of its own on the test run's PostgreSQL server for one test, dropped with the roles named after
// it when the object goes, so tests run side by side (ctest -j). The server is the one scripts/test started
// (its TALVIR_TEST_PG_* variables) or, for a ctest run by hand, the one the fixture test server.Start started
// for that run; with neither, a test fails with a message saying how to start one, it is never skipped.
//
//   ServerDatabase db;                                     // talvir_t_<pid>_<n>, UTF8
//   ServerConnection admin = db.connect();                 // the superuser over the Unix socket
//   std::string anna = db.createLogin("anna", "s3cret");   // role talvir_t_…_anna with that password
//   db.tcpAddress(anna) == "host=127.0.0.1 port=… dbname=talvir_t_… user=talvir_t_…_anna"
#include "storage/ServerConnection.h"

#include <string>

namespace talvir::test {

struct TestServer
{
    std::string socketDir;
    std::string port;
    std::string superuser;
    std::string rootCert;
};

// Throws std::runtime_error naming the way to start a server when none is known.
const TestServer& testServer();

class ServerDatabase
{
  public:
    enum Encoding { Utf8, Latin1 };

    explicit ServerDatabase(Encoding encoding = Utf8);
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    ~ServerDatabase();

    const std::string& name() const { return m_name; }
    // The superuser over the Unix socket (trusted, no password).
    std::string address() const;
    storage::ServerConnection connect() const;
    // `login` over TCP on 127.0.0.1, where the server asks for the password.
    std::string tcpAddress(const std::string& login) const;

    // A login role "<name>_<suffix>" with `password`, member of `group` when one is given; the role's name.
    std::string createLogin(const std::string& suffix, const std::string& password, const std::string& group = "");

    // Makes `login` the database's owner, with CREATEROLE: the one who runs server-init.
    void makeOwner(const std::string& login);

  private:
    std::string m_name;
};

} // namespace talvir::test
