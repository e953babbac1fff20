// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alliance archive's tables, functions and roles on its PostgreSQL database, made by `talvir-cli
// server-init` as the database's owner:
//   planet   ID (bigint, given by the server), the 78 report columns of the local archive (whole numbers bigint,
//            fields 56 and 57 double precision, the texts and the date "YYYY-MM-DD HH:MM:SS" text), then
//            sender and received, which a BEFORE INSERT trigger sets to the session's login and the time of
//            the insert whatever the client sends; unique over universe, coordinates, planet name and date
//            (NOT NULL columns), indexed as the local archive by (Uni, date), (Uni, nic), (Uni, metka)
//   metka    Id, Metka, Nic, Uni, unique over (Uni, Nic)
//   talvir_distance(og, os, op, g, s, p)   the distance of common/Distance.h, saturated alike; NULL for NULL
//   talvir_ru                              ICU collation: Russian, case-insensitive, for ORDER BY only
//   <db>_reader  SELECT on both tables
//   <db>_member  also INSERT of the report columns and UPDATE of metka on planet, INSERT/UPDATE/DELETE on metka
//   <db>_admin   also DELETE on planet
// No role may UPDATE sender, received or a report column but metka; CONNECT is revoked from PUBLIC and
// granted to the three. The column names are written unquoted, so the server keeps them in lower case and the
// queries written for the local archive (unquoted names) read both engines alike.
//
//   initialiseServerArchive(server).outcome == ServerInit::Created       // on an empty UTF8 database
//   initialiseServerArchive(server).outcome == ServerInit::AlreadyThere  // run again: nothing changed
//   initialiseServerArchive(latin1).outcome == ServerInit::Refused       // or a foreign table "planet"
#include "storage/ColumnValues.h"
#include "storage/ServerConnection.h"

#include <string>

namespace talvir::storage {

struct ServerInit
{
    enum Outcome { Created, AlreadyThere, Refused };
    Outcome outcome = Refused;
    std::string message; // for the user, in Russian
};

// The server's type of a report column of `kind`: "bigint", "double precision" or "text".
const char* serverColumnType(ColumnKind kind);

// Everything above that is missing, in one transaction. Throws ServerError for a failure of the server (no
// rights to create roles: NoRights).
ServerInit initialiseServerArchive(ServerConnection& server);

// The three role names of a database: "<db>_reader", "<db>_member", "<db>_admin".
std::string readerRole(const std::string& database);
std::string memberRole(const std::string& database);
std::string adminRole(const std::string& database);

} // namespace talvir::storage
