// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerAddress.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using talvir::storage::addressWithoutPassword;
using talvir::storage::ConnectionOptions;
using talvir::storage::optionValue;
using talvir::storage::parseAddress;
using talvir::storage::withConnectionDefaults;

namespace {

ConnectionOptions optionsOf(std::string_view address)
{
    const auto parsed = parseAddress(address);
    EXPECT_TRUE(parsed.options.has_value()) << address << ": " << parsed.error;
    return parsed.options.value_or(ConnectionOptions{});
}

ConnectionOptions withoutKey(ConnectionOptions options, std::string_view key)
{
    std::erase_if(options, [&](const auto& o) { return o.key == key; });
    return options;
}

} // namespace

TEST(ServerAddress, AddsTheLimitsTheAddressLeavesOpen)
{
    struct Case
    {
        const char* address;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"host=db.example.org dbname=alliance", "connect_timeout", "10"},
        {"host=db.example.org dbname=alliance", "keepalives", "1"},
        {"host=db.example.org dbname=alliance", "keepalives_idle", "30"},
        {"host=db.example.org dbname=alliance", "tcp_user_timeout", "10000"},
        {"postgresql://anna@db.example.org/alliance", "connect_timeout", "10"},
        {"postgresql://db.example.org/alliance?connect_timeout=3", "connect_timeout", "3"},
        {"host=h keepalives=0 tcp_user_timeout=500", "keepalives", "0"},
        {"host=h keepalives=0 tcp_user_timeout=500", "tcp_user_timeout", "500"},
        {"host=h application_name=raids", "application_name", "raids"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.key);
        const ConnectionOptions options = withConnectionDefaults(optionsOf(c.address));
        EXPECT_EQ(optionValue(options, c.key), c.expected);
        EXPECT_EQ(std::count_if(options.begin(), options.end(), [&](const auto& o) { return o.key == c.key; }), 1);
    }
}

TEST(ServerAddress, IsRememberedWithoutItsPasswordAndOtherwiseTheSame)
{
    struct Case
    {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"postgresql://anna:hunter2@db.example.org:5432/alliance?sslmode=verify-full",
         "postgresql://anna@db.example.org:5432/alliance?sslmode=verify-full"},
        {"postgresql://anna@h/a?password=hunter2&sslmode=require", "postgresql://anna@h/a?sslmode=require"},
        {"postgres://anna@h/a?sslmode=require&pass%77ord=hunter2", "postgres://anna@h/a?sslmode=require"},
        {"postgresql://anna:hun?ter2@h/a", "postgresql://anna@h/a"},
        {"postgresql://h/a?password=hunter2", "postgresql://h/a"},
        {"postgresql://h,g:5433/a", "postgresql://h,g:5433/a"},
        {"host=h password=hunter2 dbname=a", "dbname='a' host='h'"},
        {"host=h password='hun ter2' dbname='o\\'brien'", "dbname='o\\'brien' host='h'"},
        {"service=alliance", "service='alliance'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string kept = addressWithoutPassword(c.address);
        EXPECT_EQ(kept, c.expected);
        // libpq reads the same options from it, the password aside.
        EXPECT_EQ(optionsOf(kept), withoutKey(optionsOf(c.address), "password"));
    }
    EXPECT_EQ(addressWithoutPassword("host=h password"), "");
}

TEST(ServerAddress, AnUnreadableAddressIsRefusedWithoutShowingItsPieces)
{
    struct Case
    {
        const char* address;
        const char* stays; // a piece of libpq's reason that is no secret
    };
    const Case cases[] = {
        {"host=h password hunter2", "missing \"=\""},
        {"host=h passwrd=hunter2", "\"passwrd\""},
        {"host=h password='hunter2", "unterminated quoted string"},
        {"postgresql://anna:hunter2@[::1/alliance", "IPv6"},
        {"postgresql://anna:hunter2@h/a?sslmode", "URI query parameter"},
        {"postgresql://anna:hunter2@h/a?pwd=hunter2", "\"pwd\""},
        {"postgresql://anna@h/a?password=hun%zzter2", "percent-encoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto parsed = parseAddress(c.address);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_NE(parsed.error.find(c.stays), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find("hun"), std::string::npos) << parsed.error;
    }
}
