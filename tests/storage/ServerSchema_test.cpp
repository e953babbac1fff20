// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Distance.h"
#include "storage/ServerConnection.h"
#include "storage/ServerSchema.h"
#include "support/DistancePairs.h"
#include "support/ServerDatabase.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using talvir::storage::adminRole;
using talvir::storage::Bindings;
using talvir::storage::initialiseServerArchive;
using talvir::storage::memberRole;
using talvir::storage::readerRole;
using talvir::storage::ServerConnection;
using talvir::storage::ServerError;
using talvir::storage::ServerFailure;
using talvir::storage::ServerInit;
using talvir::test::ServerDatabase;

namespace {

constexpr const char* kInsertReport =
    "INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, nic)"
    " VALUES ($1, 1, 100, $2, 'Колония', '2026-12-01 10:00:00', 'Вася')";

ServerInit initialised(ServerDatabase& db)
{
    ServerConnection owner = db.connect();
    return initialiseServerArchive(owner);
}

// The failure class of `sql` run by `server`, or nullopt when it was allowed.
std::optional<ServerFailure> refusal(ServerConnection& server, const std::string& sql, const Bindings& values = {})
{
    try {
        if (values.empty())
            server.execScript(sql); // may hold several statements
        else
            server.exec(sql, values);
        return std::nullopt;
    } catch (const ServerError& e) {
        return e.failure();
    }
}

} // namespace

TEST(ServerSchema, MakesTheArchiveOnceAndASecondRunChangesNothing)
{
    ServerDatabase db;
    const ServerInit first = initialised(db);
    EXPECT_EQ(first.outcome, ServerInit::Created) << first.message;
    EXPECT_EQ(first.message, "Архив альянса в базе данных «" + db.name() + "» настроен: таблицы planet и metka, роли " +
                                 db.name() + "_reader, " + db.name() + "_member, " + db.name() + "_admin.");
    const ServerInit second = initialised(db);
    EXPECT_EQ(second.outcome, ServerInit::AlreadyThere);
    EXPECT_EQ(second.message, "Архив альянса в базе данных «" + db.name() + "» уже настроен; ничего не изменено.");

    ServerConnection owner = db.connect();
    // The local archive's columns, then the two of the server; numbers typed as the local ones.
    const auto columns = owner.exec("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ', '"
                                    " ORDER BY attnum) FROM pg_attribute WHERE attrelid = 'planet'::regclass"
                                    " AND attnum > 0 AND NOT attisdropped");
    const std::string list(columns.text(0, 0));
    EXPECT_TRUE(list.starts_with("id bigint, galaxyid bigint, solarsystemid bigint, planetid bigint, moon bigint, "
                                 "date text, nic text, aliance text, metka text, planetname text, metal bigint"))
        << list;
    EXPECT_NE(list.find("assaultpower double precision, defencepower double precision, espionagetech bigint"),
              std::string::npos);
    EXPECT_TRUE(list.ends_with("hasresearch bigint, uni bigint, sender text, received timestamp with time zone"));
    // The report key is unique over columns that never hold NULL.
    const auto key = owner.exec("SELECT i.indisunique, bool_and(a.attnotnull), count(*) FROM pg_index i"
                                " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
                                " WHERE i.indexrelid = 'planet_report_key'::regclass GROUP BY i.indisunique");
    EXPECT_EQ(key.text(0, 0), "t");
    EXPECT_EQ(key.text(0, 1), "t");
    EXPECT_EQ(key.integer(0, 2), 6);
    owner.exec(kInsertReport, {std::int64_t{1}, std::int64_t{5}});
    EXPECT_EQ(refusal(owner, kInsertReport, {std::int64_t{1}, std::int64_t{5}}), ServerFailure::Other); // 23505

    // A grant taken away is given back by the next run, which then says it changed something.
    owner.execScript("REVOKE DELETE ON metka FROM " + owner.quotedIdentifier(memberRole(db.name())));
    EXPECT_EQ(initialised(db).outcome, ServerInit::Created);
    EXPECT_EQ(initialised(db).outcome, ServerInit::AlreadyThere);
}

TEST(ServerSchema, RefusesADatabaseThatIsNotUtf8OrHoldsForeignTablesOfItsNames)
{
    ServerDatabase latin1(ServerDatabase::Latin1);
    const ServerInit notUtf8 = initialised(latin1);
    EXPECT_EQ(notUtf8.outcome, ServerInit::Refused);
    EXPECT_EQ(notUtf8.message, "База данных «" + latin1.name() +
                                   "» в кодировке LATIN1, а архиву альянса нужна UTF8: создайте её с ENCODING "
                                   "'UTF8' TEMPLATE template0.");

    for (const char* foreign : {"CREATE TABLE planet (ID bigint, nic text)", "CREATE TABLE metka (Id int, Nic text)"}) {
        SCOPED_TRACE(foreign);
        ServerDatabase db;
        ServerConnection owner = db.connect();
        owner.execScript(foreign);
        const ServerInit refused = initialiseServerArchive(owner);
        EXPECT_EQ(refused.outcome, ServerInit::Refused);
        EXPECT_NE(refused.message.find("уже есть таблица"), std::string::npos) << refused.message;
        // Nothing else was made.
        EXPECT_EQ(owner.exec("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace").integer(0, 0),
                  1);
        EXPECT_EQ(owner.exec("SELECT count(*) FROM pg_roles WHERE rolname = $1", {readerRole(db.name())}).integer(0, 0),
                  0);
    }
}

TEST(ServerSchema, EachRoleMayDoWhatItsGrantsSayAndNoMore)
{
    ServerDatabase db;
    ASSERT_EQ(initialised(db).outcome, ServerInit::Created);
    const auto login = [&](const std::string& name, const std::string& group) {
        return ServerConnection::connect(db.tcpAddress(db.createLogin("login_" + name, "pw-" + name, group)) +
                                         " password=pw-" + name);
    };
    ServerConnection owner = db.connect();
    owner.exec(kInsertReport, {std::int64_t{1}, std::int64_t{1}});
    owner.exec("INSERT INTO metka (Uni, Nic, Metka) VALUES (1, 'Вася', 'фарм')");
    ServerConnection reader = login("reader", readerRole(db.name()));
    ServerConnection member = login("member", memberRole(db.name()));
    ServerConnection admin = login("admin", adminRole(db.name()));

    struct Case
    {
        const char* action;
        const char* sql;
        bool reader, member, admin; // allowed for each
    };
    const Case cases[] = {
        {"read reports", "SELECT count(*) FROM planet", true, true, true},
        {"read marks", "SELECT count(*) FROM metka", true, true, true},
        {"save a report",
         "INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, nic, Metal) VALUES (1, 1, 100,"
         " 9, 'Колония', '2026-12-01 10:00:00', 'Вася', 5)",
         false, true, true},
        {"give a report's mark", "UPDATE planet SET metka = 'фарм' WHERE nic = 'Вася'", false, true, true},
        {"change a report column", "UPDATE planet SET Metal = 0", false, false, false},
        {"change the sender", "UPDATE planet SET sender = 'someone'", false, false, false},
        {"change the time received", "UPDATE planet SET received = now()", false, false, false},
        {"send a report as someone else",
         "INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, sender) VALUES (1, 1, 100, 8,"
         " 'К', '2026-12-01 10:00:00', 'someone')",
         false, false, false},
        {"add a mark", "INSERT INTO metka (Uni, Nic, Metka) VALUES (1, 'Петя', 'x') ON CONFLICT DO NOTHING", false,
         true, true},
        {"change a mark", "UPDATE metka SET Metka = 'y' WHERE Nic = 'Петя'", false, true, true},
        {"remove a mark", "DELETE FROM metka WHERE Nic = 'Петя'", false, true, true},
        {"clear the reports", "DELETE FROM planet WHERE Uni = 2", false, false, true},
        {"empty the table", "TRUNCATE planet", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const bool allowed[] = {c.reader, c.member, c.admin};
        ServerConnection* sessions[] = {&reader, &member, &admin};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i == 0 ? "reader" : i == 1 ? "member" : "admin");
            const auto failure = refusal(*sessions[i], std::string("BEGIN; ") + c.sql + "; ROLLBACK");
            if (allowed[i])
                EXPECT_EQ(failure, std::nullopt);
            else
                EXPECT_EQ(failure, ServerFailure::NoRights);
            if (failure)
                sessions[i]->execScript("ROLLBACK");
        }
    }

    // A login in none of the three may not even connect.
    const std::string stranger = db.createLogin("stranger", "pw");
    try {
        ServerConnection::connect(db.tcpAddress(stranger) + " password=pw");
        ADD_FAILURE() << "a login without a role connected";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("permission denied for database"), std::string::npos) << e.what();
    }
}

TEST(ServerSchema, TheServerNamesTheSenderAndTheTimeReceivedWhateverTheClientSends)
{
    ServerDatabase db;
    ASSERT_EQ(initialised(db).outcome, ServerInit::Created);
    ServerConnection member =
        ServerConnection::connect(db.tcpAddress(db.createLogin("anna", "pw", memberRole(db.name()))) + " password=pw");
    member.exec(kInsertReport, {std::int64_t{1}, std::int64_t{1}});
    ServerConnection owner = db.connect();
    // The owner may write every column, and still cannot forge them.
    owner.exec("INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, sender, received)"
               " VALUES (1, 1, 100, 2, 'К', '2026-12-01 10:00:00', 'someone', '2001-01-01 00:00:00+00')");
    const auto rows = owner.exec("SELECT sender, received > now() - interval '1 minute' AND received <= now()"
                                 " FROM planet ORDER BY PlanetID");
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.text(0, 0), db.name() + "_anna");
    EXPECT_EQ(rows.text(1, 0), talvir::test::testServer().superuser);
    EXPECT_EQ(rows.text(0, 1), "t");
    EXPECT_EQ(rows.text(1, 1), "t");
}

TEST(ServerSchema, TheDistanceFunctionIsTheLocalArchivesToTheLastBit)
{
    ServerDatabase db;
    ServerConnection owner = db.connect();
    ASSERT_EQ(initialiseServerArchive(owner).outcome, ServerInit::Created);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::vector<std::array<std::int64_t, 6>> cases;
    for (const auto& p : talvir::test::kDistancePairs)
        cases.push_back({talvir::test::kPairOwnGalaxy, talvir::test::kPairOwnSystem, talvir::test::kPairOwnPosition,
                         p.galaxy, p.system, p.position});
    const std::int64_t edges[] = {kMin,      kMin + 1,   -1000000001, -1000000000,        -1,        0,        1,
                                  999999999, 1000000000, 1000000001,  461168601842738790, kMax / 95, kMax - 1, kMax};
    for (const std::int64_t e : edges) {
        cases.push_back({1, 1, 1, e, 1, 1});
        cases.push_back({e, 1, 1, 1, 1, 1});
        cases.push_back({1, 1, 1, 1, e, 1});
        cases.push_back({1, e, 1, 1, kMin, 1});
        cases.push_back({1, 1, 1, 1, 1, e});
        cases.push_back({1, 1, kMax, 1, 1, e});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + ":" + std::to_string(c[1]) + ":" + std::to_string(c[2]) + " to " +
                     std::to_string(c[3]) + ":" + std::to_string(c[4]) + ":" + std::to_string(c[5]));
        const auto r =
            owner.exec("SELECT talvir_distance($1, $2, $3, $4, $5, $6)", {c[0], c[1], c[2], c[3], c[4], c[5]});
        EXPECT_EQ(r.integer(0, 0), talvir::reportDistance(c[0], c[1], c[2], c[3], c[4], c[5]));
    }
    EXPECT_TRUE(owner.exec("SELECT talvir_distance(1, 1, 1, 1, NULL, 1)").isNull(0, 0));
}

TEST(ServerSchema, TheRussianOrderIgnoresCaseWhileEqualityStaysExact)
{
    ServerDatabase db;
    ServerConnection owner = db.connect();
    ASSERT_EQ(initialiseServerArchive(owner).outcome, ServerInit::Created);
    for (const char* nic : {"Жук", "ёж", "Бвг", "абв", "АБВ"})
        owner.exec("INSERT INTO metka (Uni, Nic, Metka) VALUES (1, $1, 'm')", {std::string(nic)});
    const auto sorted = owner.exec("SELECT string_agg(Nic, ' ' ORDER BY Nic COLLATE talvir_ru, Nic) FROM metka");
    EXPECT_EQ(sorted.text(0, 0), "АБВ абв Бвг ёж Жук");
    EXPECT_EQ(owner.exec("SELECT count(*) FROM metka WHERE Nic = $1", {std::string("абв")}).integer(0, 0), 1);
}
