// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerSchema.h"

#include "intake/ReportRecord.h"
#include "storage/ColumnValues.h"
#include "storage/ServerTransaction.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace talvir::storage {

namespace {

// The longest name PostgreSQL keeps (NAMEDATALEN - 1 bytes); a longer role name would be cut silently.
constexpr std::size_t kLongestName = 63;

struct ServerColumn
{
    std::string name; // as the server keeps it: lower case
    std::string type; // as format_type() writes it
};

std::string lower(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool inReportKey(int field)
{
    using intake::Field;
    const auto f = static_cast<Field>(field);
    return f == Field::Uni || f == Field::GalaxyID || f == Field::SolarsystemID || f == Field::PlanetID ||
           f == Field::PlanetName || f == Field::date;
}

std::vector<ServerColumn> planetColumns()
{
    std::vector<ServerColumn> columns{{"id", "bigint"}};
    for (int j = 1; j <= intake::kFieldCount; ++j)
        columns.push_back({lower(intake::columnName(j)), serverColumnType(reportColumnKind(j))});
    columns.push_back({"sender", "text"});
    columns.push_back({"received", "timestamp with time zone"});
    return columns;
}

const std::vector<ServerColumn> kMetkaColumns{{"id", "bigint"}, {"metka", "text"}, {"nic", "text"}, {"uni", "bigint"}};

std::string createPlanetSql()
{
    std::string sql = "CREATE TABLE IF NOT EXISTS public.planet (ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    for (int j = 1; j <= intake::kFieldCount; ++j)
        sql += ", " + std::string(intake::columnName(j)) + " " + serverColumnType(reportColumnKind(j)) +
               (inReportKey(j) ? " NOT NULL" : "");
    return sql + ", sender text NOT NULL, received timestamp with time zone NOT NULL)";
}

std::string reportColumnList()
{
    std::string list;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        list += (j > 1 ? ", " : "") + std::string(intake::columnName(j));
    return list;
}

// The distance of common/Distance.h: the highest differing level decides, by the size of the step alone; a
// figure beyond 64 bits is the largest 64-bit number. Small coordinates take whole-number arithmetic, any
// other the exact numeric one, so nothing overflows. One SQL expression without STRICT, so the planner puts it
// into the query instead of calling it per row.
constexpr const char* kDistanceFunction = R"sql(
CREATE FUNCTION public.talvir_distance(og bigint, os bigint, op bigint, g bigint, s bigint, p bigint)
RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $body$
SELECT CASE
    WHEN og IS NULL OR os IS NULL OR op IS NULL OR g IS NULL OR s IS NULL OR p IS NULL THEN NULL
    WHEN g <> og THEN CASE WHEN g BETWEEN -1000000000 AND 1000000000 AND og BETWEEN -1000000000 AND 1000000000
                           THEN abs(g - og) * 20000
                           ELSE least(abs(g::numeric - og) * 20000, 9223372036854775807)::bigint END
    WHEN s <> os THEN CASE WHEN s BETWEEN -1000000000 AND 1000000000 AND os BETWEEN -1000000000 AND 1000000000
                           THEN 2700 + abs(s - os) * 95
                           ELSE least(2700 + abs(s::numeric - os) * 95, 9223372036854775807)::bigint END
    WHEN p <> op THEN CASE WHEN p BETWEEN -1000000000 AND 1000000000 AND op BETWEEN -1000000000 AND 1000000000
                           THEN 1000 + abs(p - op) * 5
                           ELSE least(1000 + abs(p::numeric - op) * 5, 9223372036854775807)::bigint END
    ELSE 5
END
$body$)sql";

constexpr const char* kStampFunction = R"sql(
CREATE FUNCTION public.talvir_stamp_report() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    NEW.sender := session_user;
    NEW.received := now();
    RETURN NEW;
END
$body$)sql";

// Each part only where it is missing, so a second run changes nothing. Roles and grants are named after the
// database on the server's side (format %I), so no name is pasted by the program.
std::string setupScript()
{
    std::string sql = R"sql(
CREATE COLLATION IF NOT EXISTS public.talvir_ru (provider = icu, locale = 'ru-u-ks-level2', deterministic = false);
)sql" + createPlanetSql() +
                      R"sql(;
CREATE UNIQUE INDEX IF NOT EXISTS planet_report_key ON public.planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date);
CREATE INDEX IF NOT EXISTS planet_uni_date ON public.planet (Uni, date);
CREATE INDEX IF NOT EXISTS planet_uni_nic ON public.planet (Uni, nic);
CREATE INDEX IF NOT EXISTS planet_uni_metka ON public.planet (Uni, metka);
CREATE TABLE IF NOT EXISTS public.metka (Id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, Metka text,
    Nic text NOT NULL, Uni bigint NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS metka_uni_nic ON public.metka (Uni, Nic);
DO $do$
BEGIN
    IF to_regprocedure('public.talvir_distance(bigint, bigint, bigint, bigint, bigint, bigint)') IS NULL THEN
        EXECUTE $f$)sql" +
                      kDistanceFunction + R"sql($f$;
    END IF;
    IF to_regprocedure('public.talvir_stamp_report()') IS NULL THEN
        EXECUTE $f$)sql" +
                      kStampFunction + R"sql($f$;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = 'public.planet'::regclass
                   AND tgname = 'planet_stamp_report') THEN
        CREATE TRIGGER planet_stamp_report BEFORE INSERT ON public.planet
            FOR EACH ROW EXECUTE FUNCTION public.talvir_stamp_report();
    END IF;
END
$do$;
DO $do$
DECLARE
    db text := current_database();
    reader text := db || '_reader';
    member text := db || '_member';
    admin text := db || '_admin';
    r text;
BEGIN
    FOREACH r IN ARRAY ARRAY[reader, member, admin] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', r);
        END IF;
    END LOOP;
    EXECUTE format('GRANT SELECT ON public.planet, public.metka TO %I, %I, %I', reader, member, admin);
    EXECUTE format('GRANT INSERT ()sql" +
                      reportColumnList() + R"sql() ON public.planet TO %I, %I', member, admin);
    EXECUTE format('GRANT UPDATE (metka) ON public.planet TO %I, %I', member, admin);
    EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.metka TO %I, %I', member, admin);
    EXECUTE format('GRANT DELETE ON public.planet TO %I', admin);
    EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM PUBLIC', db);
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I, %I, %I', db, reader, member, admin);
END
$do$;
)sql";
    return sql;
}

// Everything the set-up makes or grants, as one text: the same before and after a run that changed nothing.
constexpr const char* kFingerprint = R"sql(
SELECT concat_ws(' | ',
    (SELECT string_agg(c.relname || ':' || coalesce(c.relacl::text, '-'), ',' ORDER BY c.relname)
       FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relname IN ('planet', 'metka')),
    (SELECT string_agg(a.attrelid::regclass::text || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod)
                       || a.attnotnull::text || a.attidentity::text || coalesce(a.attacl::text, '-'), ','
                       ORDER BY a.attrelid, a.attnum)
       FROM pg_attribute a WHERE a.attrelid IN (to_regclass('public.planet'), to_regclass('public.metka'))
        AND a.attnum > 0 AND NOT a.attisdropped),
    (SELECT string_agg(indexname || ' ' || indexdef, ',' ORDER BY indexname)
       FROM pg_indexes WHERE schemaname = 'public' AND tablename IN ('planet', 'metka')),
    (SELECT string_agg(p.oid::regprocedure::text || md5(p.prosrc), ',' ORDER BY p.oid::regprocedure::text)
       FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.proname LIKE 'talvir%'),
    (SELECT string_agg(t.tgname, ',' ORDER BY t.tgname)
       FROM pg_trigger t WHERE t.tgrelid = to_regclass('public.planet') AND NOT t.tgisinternal),
    (SELECT string_agg(collname || collprovider::text || collisdeterministic::text, ',')
       FROM pg_collation WHERE collnamespace = 'public'::regnamespace AND collname = 'talvir_ru'),
    (SELECT string_agg(rolname || rolcanlogin::text, ',' ORDER BY rolname) FROM pg_roles
      WHERE rolname IN ($1::text, $2::text, $3::text)),
    (SELECT coalesce(datacl::text, '-') FROM pg_database WHERE datname = current_database()))
)sql";

// Refusal text when a table of the archive's name is there with other columns; "" when it is missing or the
// archive's own.
std::string foreignTable(ServerConnection& server, const char* table, const std::vector<ServerColumn>& columns)
{
    const std::string name = std::string("public.") + table;
    if (server.exec("SELECT to_regclass($1::text) IS NULL", {name}).text(0, 0) == "t")
        return "";
    const ServerResult found = server.exec("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
                                           " WHERE a.attrelid = to_regclass($1::text) AND a.attnum > 0"
                                           " AND NOT a.attisdropped ORDER BY a.attnum",
                                           {name});
    bool same = found.rows() == static_cast<int>(columns.size());
    for (int i = 0; same && i < found.rows(); ++i)
        same = found.text(i, 0) == columns[i].name && found.text(i, 1) == columns[i].type;
    if (same)
        return "";
    return "В базе данных «" + server.database() + "» уже есть таблица «" + table +
           "» другого вида; архив альянса создаётся в пустой базе данных.";
}

} // namespace

const char* serverColumnType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
        return "bigint";
    case ColumnKind::Real:
        return "double precision";
    default:
        return "text";
    }
}

std::string readerRole(const std::string& database)
{
    return database + "_reader";
}

std::string memberRole(const std::string& database)
{
    return database + "_member";
}

std::string adminRole(const std::string& database)
{
    return database + "_admin";
}

ServerInit initialiseServerArchive(ServerConnection& server)
{
    const std::string db = server.database();
    const std::string encoding = std::string(
        server.exec("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()")
            .text(0, 0));
    if (encoding != "UTF8")
        return {ServerInit::Refused, "База данных «" + db + "» в кодировке " + encoding +
                                         ", а архиву альянса нужна UTF8: создайте её с ENCODING 'UTF8' TEMPLATE "
                                         "template0."};
    if (memberRole(db).size() > kLongestName)
        return {ServerInit::Refused, "Имя базы данных «" + db + "» слишком длинное для имён её ролей (" +
                                         memberRole(db) + "): PostgreSQL хранит не больше 63 байт."};
    for (const auto& [table, columns] : {std::pair{"planet", planetColumns()}, std::pair{"metka", kMetkaColumns}})
        if (const std::string refusal = foreignTable(server, table, columns); !refusal.empty())
            return {ServerInit::Refused, refusal};

    const Bindings roles{readerRole(db), memberRole(db), adminRole(db)};
    const bool changed = inServerTransaction(server, [&] {
        const std::string before(server.exec(kFingerprint, roles).text(0, 0));
        server.execScript(setupScript());
        return std::string(server.exec(kFingerprint, roles).text(0, 0)) != before;
    });
    if (!changed)
        return {ServerInit::AlreadyThere, "Архив альянса в базе данных «" + db + "» уже настроен; ничего не изменено."};
    return {ServerInit::Created, "Архив альянса в базе данных «" + db + "» настроен: таблицы planet и metka, роли " +
                                     readerRole(db) + ", " + memberRole(db) + ", " + adminRole(db) + "."};
}

} // namespace talvir::storage
