// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServerDatabase.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace talvir::test {

namespace {

using storage::ServerConnection;

// The variables of scripts/test-server, from the environment or from the file the ctest fixture wrote.
std::map<std::string, std::string> serverVariables()
{
    static const char* const kNames[] = {"TALVIR_TEST_PG_SOCKET_DIR", "TALVIR_TEST_PG_PORT", "TALVIR_TEST_PG_SUPERUSER",
                                         "TALVIR_TEST_PG_ROOT_CERT"};
    std::map<std::string, std::string> found;
    for (const char* name : kNames)
        if (const char* value = std::getenv(name))
            found[name] = value;
    if (found.size() == std::size(kNames))
        return found;
    found.clear();
#ifdef TALVIR_TEST_SERVER_ENV
    // Lines "export NAME='value'", as scripts/test-server prints them.
    std::ifstream file(TALVIR_TEST_SERVER_ENV);
    for (std::string line; std::getline(file, line);) {
        const auto eq = line.find('=');
        if (!line.starts_with("export ") || eq == std::string::npos || line.size() < eq + 3)
            continue;
        found[line.substr(7, eq - 7)] = line.substr(eq + 2, line.size() - eq - 3);
    }
#endif
    return found;
}

ServerConnection superuserOn(const std::string& database)
{
    const TestServer& s = testServer();
    return ServerConnection::connect("host=" + s.socketDir + " port=" + s.port + " user=" + s.superuser +
                                     " dbname=" + database);
}

} // namespace

const TestServer& testServer()
{
    static const TestServer server = [] {
        auto v = serverVariables();
        if (v["TALVIR_TEST_PG_SOCKET_DIR"].empty() || v["TALVIR_TEST_PG_PORT"].empty())
            throw std::runtime_error(
                "no PostgreSQL server for the tests: run ./scripts/test, or ctest with the fixture test "
                "server.Start (ctest starts it before these tests), or export the TALVIR_TEST_PG_* lines of "
                "scripts/test-server start DIR");
        return TestServer{v["TALVIR_TEST_PG_SOCKET_DIR"], v["TALVIR_TEST_PG_PORT"], v["TALVIR_TEST_PG_SUPERUSER"],
                          v["TALVIR_TEST_PG_ROOT_CERT"]};
    }();
    return server;
}

ServerDatabase::ServerDatabase(Encoding encoding)
{
    static std::atomic<int> counter{0};
    std::random_device seed;
    m_name = "talvir_t_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
             std::to_string(seed() % 100000);
    ServerConnection admin = superuserOn("postgres");
    const std::string quoted = admin.quotedIdentifier(m_name);
    admin.execScript(encoding == Utf8
                         ? "CREATE DATABASE " + quoted + " ENCODING UTF8 TEMPLATE template0"
                         : "CREATE DATABASE " + quoted + " ENCODING LATIN1 LOCALE \"C\" TEMPLATE template0");
}

ServerDatabase::~ServerDatabase()
{
    try {
        ServerConnection admin = superuserOn("postgres");
        admin.execScript("DROP DATABASE IF EXISTS " + admin.quotedIdentifier(m_name) + " WITH (FORCE)");
        const auto roles = admin.exec("SELECT rolname FROM pg_roles WHERE starts_with(rolname, $1::text)"
                                      " ORDER BY rolcanlogin DESC, rolname",
                                      {m_name + "_"});
        for (int i = 0; i < roles.rows(); ++i)
            admin.execScript("DROP ROLE IF EXISTS " + admin.quotedIdentifier(roles.text(i, 0)));
    } catch (const std::exception& e) {
        std::cerr << "test database " << m_name << " not dropped: " << e.what() << "\n";
    }
}

std::string ServerDatabase::address() const
{
    const TestServer& s = testServer();
    return "host=" + s.socketDir + " port=" + s.port + " user=" + s.superuser + " dbname=" + m_name;
}

ServerConnection ServerDatabase::connect() const
{
    return superuserOn(m_name);
}

std::string ServerDatabase::tcpAddress(const std::string& login) const
{
    return "host=127.0.0.1 port=" + testServer().port + " dbname=" + m_name + " user=" + login;
}

std::string ServerDatabase::createLogin(const std::string& suffix, const std::string& password,
                                        const std::string& group)
{
    const std::string role = m_name + "_" + suffix;
    ServerConnection admin = connect();
    const std::string quoted = admin.quotedIdentifier(role);
    admin.execScript("CREATE ROLE " + quoted + " LOGIN");
    // The password as a bound value; the server writes the statement that sets it.
    const auto alter = admin.exec("SELECT format('ALTER ROLE %I PASSWORD %L', $1::text, $2::text)", {role, password});
    admin.execScript(std::string(alter.text(0, 0)));
    if (!group.empty())
        admin.execScript("GRANT " + admin.quotedIdentifier(group) + " TO " + quoted);
    return role;
}

void ServerDatabase::makeOwner(const std::string& login)
{
    ServerConnection admin = connect();
    admin.execScript("ALTER ROLE " + admin.quotedIdentifier(login) + " CREATEROLE");
    admin.execScript("ALTER DATABASE " + admin.quotedIdentifier(m_name) + " OWNER TO " + admin.quotedIdentifier(login));
}

} // namespace talvir::test
