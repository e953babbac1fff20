// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Connection.h"
#include "storage/Transaction.h"
#include "support/TempDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using talvir::storage::ColumnType;
using talvir::storage::Connection;
using talvir::storage::Error;
using talvir::storage::Statement;
using talvir::storage::Transaction;
using talvir::storage::Value;
using talvir::test::TempDatabase;

namespace {

Connection scratch(const TempDatabase& dir)
{
    Connection db = Connection::open(dir.directory() / "scratch.db");
    db.exec("CREATE TABLE t (k INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT) STRICT");
    return db;
}

std::int64_t rows(Connection& db)
{
    Statement st = db.prepare("SELECT COUNT(*) FROM t");
    st.step();
    return st.integer(0);
}

} // namespace

TEST(Statement, ReadsEveryKindAsTextByPosition)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    Statement insert = db.prepare("INSERT INTO t (i, r, s) VALUES (?1, ?2, ?3)");
    insert.bindAll({std::int64_t{10000000000}, 1e10, std::string("Колония 'Альфа'")});
    insert.step();
    insert.reset();
    insert.bindAll({std::int64_t{-7}, 2.5, std::monostate{}});
    insert.step();

    Statement query = db.prepare("SELECT i, r, s FROM t ORDER BY k");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.columnCount(), 3);
    EXPECT_EQ(query.text(0), "10000000000");
    EXPECT_EQ(query.text(1), "10000000000"); // a whole REAL reads without ".0"
    EXPECT_EQ(query.text(2), "Колония 'Альфа'");
    EXPECT_EQ(query.integer(0), 10000000000);
    EXPECT_EQ(query.value(1), Value(1e10));
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), "-7");
    EXPECT_EQ(query.text(1), "2.5");
    EXPECT_TRUE(query.isNull(2));
    EXPECT_EQ(query.text(2), "");
    EXPECT_EQ(query.value(2), Value(std::monostate{}));
    EXPECT_FALSE(query.step());
}

// The passes over many rows read a column in place: the view points into the statement's row (the same bytes
// each time it is asked for), holds while the row's other columns are read, and a NULL is told from "" by its
// type, not by the view.
TEST(Statement, TextViewsPointIntoTheRowUntilTheNextStep)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = Connection::open(dir.directory() / "scratch.db");
    db.exec("CREATE TABLE v (k INTEGER PRIMARY KEY, a, b)");
    Statement insert = db.prepare("INSERT INTO v (a, b) VALUES (?1, ?2)");
    const std::string withNul("Луна\0Альфа", 19);
    struct Row
    {
        Value a, b;
    };
    for (const Row& r :
         {Row{std::string("Колония"), std::string("")}, Row{std::monostate{}, withNul}, Row{std::int64_t{-42}, 2.5}}) {
        insert.bindAll({r.a, r.b});
        insert.step();
        insert.reset();
    }
    db.exec("UPDATE v SET b = CAST(b AS BLOB) WHERE k = 2");

    Statement query = db.prepare("SELECT a, b FROM v ORDER BY k");
    ASSERT_TRUE(query.step());
    const std::string_view name = query.textView(0);
    EXPECT_EQ(query.textView(0).data(), name.data()); // no copy: the statement's own bytes
    EXPECT_EQ(query.type(1), ColumnType::Text);
    EXPECT_EQ(query.textView(1), "");
    EXPECT_FALSE(query.isNull(1));
    EXPECT_EQ(name, "Колония"); // still there after the other column was read

    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.type(0), ColumnType::Null);
    EXPECT_TRUE(query.isNull(0));
    EXPECT_EQ(query.textView(0), "");
    EXPECT_EQ(query.type(1), ColumnType::Blob);
    EXPECT_EQ(query.textView(1), withNul); // a NUL inside does not cut the view short

    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.type(0), ColumnType::Integer);
    EXPECT_EQ(query.textView(0), "-42");
    EXPECT_EQ(query.integer(0), -42); // the number is still read as a number after its text was asked for
    EXPECT_EQ(query.type(1), ColumnType::Real);
    EXPECT_EQ(query.textView(1), "2.5");
    EXPECT_EQ(query.real(1), 2.5);
    EXPECT_FALSE(query.step());
}

TEST(Statement, WholeNumbersKeepTheirSixtyFourBitEnds)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    Statement insert = db.prepare("INSERT INTO t (i) VALUES (?1)");
    EXPECT_EQ(insert.parameterCount(), 1);
    for (const std::int64_t v : {kMin, std::int64_t{-1}, std::int64_t{0}, kMax}) {
        insert.bind(1, v);
        insert.step();
        insert.reset();
    }
    Statement query = db.prepare("SELECT i FROM t WHERE i >= ?1 ORDER BY i");
    EXPECT_EQ(query.parameterCount(), 1);
    query.bind(1, kMin);
    std::vector<std::pair<std::int64_t, std::string>> read;
    while (query.step()) {
        EXPECT_EQ(query.type(0), ColumnType::Integer);
        read.emplace_back(query.integer(0), std::string(query.textView(0)));
    }
    const std::vector<std::pair<std::int64_t, std::string>> expected{
        {kMin, "-9223372036854775808"}, {-1, "-1"}, {0, "0"}, {kMax, "9223372036854775807"}};
    EXPECT_EQ(read, expected);
}

TEST(Statement, ErrorsCarrySqliteCodes)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    try {
        db.prepare("SELECT nothing FROM nowhere");
        FAIL() << "prepare accepted a missing table";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), SQLITE_ERROR);
    }
    Statement insert = db.prepare("INSERT INTO t (i) VALUES (?1)");
    insert.bind(1, std::string("letters")); // STRICT refuses a text in an INTEGER column
    try {
        insert.step();
        FAIL() << "a STRICT INTEGER column took letters";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
    }
    EXPECT_THROW(insert.bind(5, std::int64_t{1}), Error);
}

TEST(Transaction, RollsBackUnlessCommitted)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    {
        Transaction tx(db);
        db.exec("INSERT INTO t (i) VALUES (1)");
    }
    EXPECT_EQ(rows(db), 0);
    try {
        Transaction tx(db);
        db.exec("INSERT INTO t (i) VALUES (1); INSERT INTO t (i) VALUES (2)");
        db.exec("INSERT INTO t (i) VALUES ('x')");
        tx.commit();
    } catch (const Error&) {
    }
    EXPECT_EQ(rows(db), 0);
    {
        Transaction tx(db);
        db.exec("INSERT INTO t (i) VALUES (1)");
        tx.commit();
    }
    EXPECT_EQ(rows(db), 1);
}

TEST(Connection, OpenExistingNeverCreatesAndWritesNoSideFiles)
{
    TempDatabase dir(TempDatabase::Missing);
    EXPECT_THROW(Connection::openExisting(dir.path()), Error);
    EXPECT_FALSE(std::filesystem::exists(dir.path()));
    {
        Connection db = scratch(dir);
        Transaction tx(db);
        db.exec("INSERT INTO t (i) VALUES (1)");
        tx.commit();
    }
    // Rollback journal: once the connection is gone the archive is the one file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.directory()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"scratch.db"});
}

TEST(SqlFunctions, DistanceOfTheReportList)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    struct Case
    {
        const char* name;
        const char* args;
        const char* expected;
    };
    const Case cases[] = {
        {"same planet", "1, 11, 8, 1, 11, 8", "5"},
        {"position up", "1, 11, 8, 1, 11, 10", "1010"},
        {"position down", "1, 11, 8, 1, 11, 6", "1010"},
        {"system up", "1, 11, 8, 1, 12, 1", "2795"},
        {"thirty systems down", "1, 40, 8, 1, 10, 1", "5550"},
        {"galaxy down", "3, 11, 8, 1, 400, 1", "40000"},
        {"NULL argument", "1, 11, 8, NULL, 11, 8", ""},
        {"fractional argument", "1, 11, 8, 1.5, 11, 8", ""},
        {"text argument", "1, 11, 8, '1', 11, 8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Statement st = db.prepare(std::string("SELECT talvir_distance(") + c.args + ")");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), c.expected);
    }
}

TEST(SqlFunctions, RussianCollationIgnoresCaseAndPutsYoAfterYe)
{
    TempDatabase dir(TempDatabase::Missing);
    Connection db = scratch(dir);
    Statement insert = db.prepare("INSERT INTO t (s) VALUES (?1)");
    for (const char* word :
         {"яблоко", "Ёлка", "ежевика", "Бвг", "абв", "Жук", "ёж", "Ель", "Я", "Zebra", "арбуз", "еж"}) {
        insert.bind(1, std::string(word));
        insert.step();
        insert.reset();
    }
    Statement query = db.prepare("SELECT s FROM t ORDER BY s COLLATE russian");
    std::vector<std::string> order;
    while (query.step())
        order.push_back(query.text(0));
    // Cyrillic before Latin; ё weighs as е and only then comes after it ("еж" < "ёж" < "ежевика").
    const std::vector<std::string> expected{"абв",  "арбуз", "Бвг", "еж", "ёж",     "ежевика",
                                            "Ёлка", "Ель",   "Жук", "Я",  "яблоко", "Zebra"};
    EXPECT_EQ(order, expected);

    Statement same = db.prepare("SELECT 'АБВ' = 'абв' COLLATE russian, 'ёж' = 'еж' COLLATE russian");
    ASSERT_TRUE(same.step());
    EXPECT_EQ(same.integer(0), 1); // letter case is not a difference
    EXPECT_EQ(same.integer(1), 0); // ё is not е
}
