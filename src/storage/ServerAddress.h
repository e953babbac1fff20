// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address of an alliance archive as the user gives it: anything libpq takes, a URI
// ("postgresql://anna@db.example.org:5432/alliance?sslmode=verify-full") or key=value pairs
// ("host=db.example.org dbname=alliance"). It is read by libpq's own parser into options; the program adds
// its limits where the address does not set them, and every text shown of it leaves the password out.
//
//   parseAddress("host=h dbname=a")->options == {{"host", "h"}, {"dbname", "a"}}
//   withConnectionDefaults({{"connect_timeout", "3"}}) keeps 3 and adds keepalives=1, tcp_user_timeout=10000, ...
//   addressWithoutPassword("postgresql://anna:secret@h/a?password=x&sslmode=require")
//       == "postgresql://anna@h/a?sslmode=require"
//   displayName("db.example.org", "alliance", "anna") == "db.example.org/alliance (anna)"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::storage {

struct ConnectionOption
{
    std::string key;
    std::string value;
    bool operator==(const ConnectionOption&) const = default;
};
using ConnectionOptions = std::vector<ConnectionOption>;

struct ParsedAddress
{
    std::optional<ConnectionOptions> options; // the options the address sets, in libpq's order; nullopt: unreadable
    std::string error;                        // libpq's reason when unreadable, with every fragment of the address
                                              // that may be a secret replaced by "…"
};

ParsedAddress parseAddress(std::string_view address);

// The options with the program's limits added where they are missing: connect_timeout=10 (seconds for the
// whole connection), TCP keepalives (keepalives=1, after 30 s idle, every 10 s, 3 probes),
// tcp_user_timeout=10000 (ms for unacknowledged data) and fallback_application_name=talvir.
ConnectionOptions withConnectionDefaults(ConnectionOptions options);

// The value of `key` among the options, or "" when it is not set.
std::string optionValue(const ConnectionOptions& options, std::string_view key);

// The address with its password removed, to be remembered or shown: a URI keeps its form without the
// password of its user part and without a password parameter; key=value pairs are written again from
// the parsed options without the password, in libpq's order of its options. An unreadable address gives "".
std::string addressWithoutPassword(std::string_view address);

// "host/база (login)" for window titles and messages.
std::string displayName(std::string_view host, std::string_view database, std::string_view login);

// `text` with every occurrence of each non-empty secret replaced by "…".
std::string maskSecrets(std::string text, const std::vector<std::string>& secrets);

} // namespace talvir::storage
