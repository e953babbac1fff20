// SPDX-License-Identifier: GPL-3.0-or-later
// The alliance archive's speed on a local PostgreSQL 15 server that the benchmark starts for itself
// (scripts/test-server in a folder of its own, stopped and removed at the end), each figure against the fastest
// plain way to do the same through libpq or psql, measured in turn with it in the same rounds (medians of the
// rounds' ratios):
//
//   first page     "Выполнить" of the full result sorted by distance and its first page of 51 rows
//                  (runServerResult + readPage, as the window and query --server show page 1), against one raw
//                  pass SELECT ID, GalaxyID, SolarsystemID, PlanetID FROM planet WHERE Uni = $1 read in libpq's
//                  single-row mode, as the program reads its pass, every value parsed               target ≤ 3 ×
//   page move      rows 52..102 of that result (readPage), against the same 51 rows read by ID raw
//                  (SELECT * FROM planet WHERE ID = ANY($1), the whole result at once)               target ≤ 2 ×
//                  (and on a line of its own the older reports of the sections the page's rows lack)
//   memory         the bytes a row the result keeps after the first page, the most the run held a row, and
//                  the process's resident set before, at its peak (VmHWM, reset before the run) and after
//                                                                                        target ≤ 32 bytes a row
//   saves          10,000 new reports: a fresh connection and ServerReportStore::saveBatch into an emptied
//                  archive, against psql's \copy of the same rows into an empty table with the same indexes
//                  (psql's start and connection included), target ≤ 3 ×; and the same save into the large
//                  archive against the one into the emptied archive, target ≤ 2 ×. A CHECKPOINT comes before each
//                  timed save, so none pays for another's pages. Each round saves reports of its own, dated after
//                  every stored one, so the large archive grows by 10,000 a round.
//
// The archive is made as a member's would be: talvir-cli server-init on a new database, then the query
// benchmark's reports (BenchArchive.h: universe 1, 30 days a million, fixed clock) sent by COPY, in ID order,
// then VACUUM ANALYZE. The cluster starts with test-server's settings (fsync, full-page writes and synchronous
// commit off), which the fill keeps; before anything is measured they are set back to PostgreSQL's safe
// defaults (ALTER SYSTEM, reload) and the settings are printed. The program connects as the cluster's superuser
// over the Unix socket.
//
//   build/ci/bench/server_bench                           # 1,000,000 reports, 7 rounds
//   build/ci/bench/server_bench --reports 10000000 --rounds 5   # the 10⁷ archive: about 10 GB in --dir, 7 minutes
//                                                               # to build, 10 minutes in all on the shared machine
//   build/ci/bench/server_bench --reports 2000 --rounds 1 --saves 100   # the quick run the tests make
// Options: --reports N, --rounds R, --saves N (reports a save), --dir DIR (the cluster's folder, it must not
// exist; default /tmp/talvir-server-bench), --pause (after the table, the server runs on until Enter is pressed).
#include "BenchArchive.h"
#include "BenchProcess.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultIndex.h"
#include "storage/ColumnValues.h"
#include "storage/ServerConnection.h"
#include "storage/ServerReportStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace talvir;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kUniverse = 1;
constexpr std::size_t kPageRows = 51; // the list's page with PageSize 50
const storage::OwnPlanetRow kOwn{"5", "250", "8", "Родина"};
const browse::RaidSetting kRaid{"2", "10", "6", "4"}; // universe speed 2, drive levels
const char* const kDatabase = "talvir_bench";
const char* const kEmptyDatabase = "talvir_bench_empty";

struct Options
{
    std::int64_t reports = 1'000'000;
    int rounds = 7;
    int saves = 10'000;
    fs::path dir = "/tmp/talvir-server-bench";
    bool pause = false;
};

double secondsSince(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the cluster ----

std::string g_stopDir; // the cluster to stop when the run is interrupted

void stopCluster(const std::string& dir)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(TALVIR_TEST_SERVER, TALVIR_TEST_SERVER, "stop", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
}

extern "C" void onSignal(int signal)
{
    if (!g_stopDir.empty())
        stopCluster(g_stopDir);
    _exit(128 + signal);
}

// The server of scripts/test-server in `dir`, stopped and removed with the object.
class Cluster
{
  public:
    explicit Cluster(const fs::path& dir) : m_dir(dir.string())
    {
        if (fs::exists(dir))
            throw std::runtime_error(m_dir + " exists: remove it or give another --dir");
        const std::string command = std::string(TALVIR_TEST_SERVER) + " start '" + m_dir + "'";
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            throw std::runtime_error("cannot run " + command);
        g_stopDir = m_dir;
        char line[4096];
        while (fgets(line, sizeof line, out)) {
            // export NAME='value'
            std::string text(line);
            const auto eq = text.find('=');
            if (text.rfind("export ", 0) != 0 || eq == std::string::npos)
                continue;
            std::string value = text.substr(eq + 1);
            while (!value.empty() && (value.back() == '\n' || value.back() == '\''))
                value.pop_back();
            if (!value.empty() && value.front() == '\'')
                value.erase(0, 1);
            m_env[text.substr(7, eq - 7)] = value;
        }
        if (pclose(out) != 0 || !m_env.count("TALVIR_TEST_PG_SOCKET_DIR"))
            throw std::runtime_error("scripts/test-server did not start a server in " + m_dir);
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;
    ~Cluster()
    {
        stopCluster(m_dir);
        g_stopDir.clear();
    }

    std::string address(const std::string& database) const
    {
        return "host=" + m_env.at("TALVIR_TEST_PG_SOCKET_DIR") + " port=" + m_env.at("TALVIR_TEST_PG_PORT") +
               " user=" + m_env.at("TALVIR_TEST_PG_SUPERUSER") + " dbname=" + database;
    }
    std::string bin(const std::string& program) const { return m_env.at("TALVIR_TEST_PG_BIN") + "/" + program; }
    const std::string& socketDir() const { return m_env.at("TALVIR_TEST_PG_SOCKET_DIR"); }
    const std::string& port() const { return m_env.at("TALVIR_TEST_PG_PORT"); }
    const std::string& superuser() const { return m_env.at("TALVIR_TEST_PG_SUPERUSER"); }
    const std::string& dir() const { return m_dir; }

  private:
    std::string m_dir;
    std::map<std::string, std::string> m_env;
};

// ---- plain libpq, for the baselines and the fill ----

class Raw
{
  public:
    explicit Raw(const std::string& address) : m_conn(PQconnectdb(address.c_str()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(std::string("connection failed: ") + PQerrorMessage(m_conn));
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    ~Raw() { PQfinish(m_conn); }

    // The statement's first value as text ("" for none); throws on a failure.
    std::string exec(const std::string& sql, const std::vector<std::string>& values = {})
    {
        std::vector<const char*> params;
        for (const std::string& v : values)
            params.push_back(v.c_str());
        PGresult* r = PQexecParams(m_conn, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(),
                                   nullptr, nullptr, 0);
        check(r, sql);
        std::string first = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return first;
    }

    // The raw pass over the universe's IDs and coordinates in single-row mode, every value parsed: its rows.
    std::int64_t rawPass()
    {
        const std::string uni = std::to_string(kUniverse);
        const char* params[] = {uni.c_str()};
        if (!PQsendQueryParams(m_conn, "SELECT ID, GalaxyID, SolarsystemID, PlanetID FROM planet WHERE Uni = $1", 1,
                               nullptr, params, nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(m_conn))
            throw std::runtime_error(PQerrorMessage(m_conn));
        std::int64_t rows = 0, sum = 0;
        while (PGresult* r = PQgetResult(m_conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                for (int c = 0; c < 4; ++c)
                    sum += std::strtoll(PQgetvalue(r, 0, c), nullptr, 10);
                ++rows;
            } else if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                const std::string message = PQresultErrorMessage(r);
                PQclear(r);
                throw std::runtime_error(message);
            }
            PQclear(r);
        }
        if (sum == 0)
            throw std::runtime_error("the raw pass read nothing");
        return rows;
    }

    // The rows of `ids`, every column, the whole result at once, every value touched: the rows read.
    int rowsById(const std::vector<std::int64_t>& ids)
    {
        std::string array = "{";
        for (std::size_t i = 0; i < ids.size(); ++i)
            array += (i ? "," : "") + std::to_string(ids[i]);
        array += "}";
        const char* params[] = {array.c_str()};
        PGresult* r = PQexecParams(m_conn, "SELECT * FROM planet WHERE ID = ANY($1::bigint[])", 1, nullptr, params,
                                   nullptr, nullptr, 0);
        check(r, "rows by ID");
        std::size_t bytes = 0;
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                bytes += std::strlen(PQgetvalue(r, i, c));
        const int rows = bytes > 0 ? PQntuples(r) : 0;
        PQclear(r);
        return rows;
    }

    // COPY `sql` FROM STDIN with the lines `produce` hands to `send` (text format).
    void copyIn(const std::string& sql, const std::function<void(const std::function<void(std::string&)>&)>& produce)
    {
        PGresult* r = PQexec(m_conn, sql.c_str());
        if (PQresultStatus(r) != PGRES_COPY_IN) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error("COPY: " + message);
        }
        PQclear(r);
        produce([&](std::string& chunk) {
            if (PQputCopyData(m_conn, chunk.data(), static_cast<int>(chunk.size())) != 1)
                throw std::runtime_error(PQerrorMessage(m_conn));
            chunk.clear();
        });
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            throw std::runtime_error(PQerrorMessage(m_conn));
        while (PGresult* end = PQgetResult(m_conn)) {
            check(end, "COPY");
            PQclear(end);
        }
    }

  private:
    void check(PGresult* r, const std::string& what)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(what + ": " + message);
        }
    }
    PGconn* m_conn;
};

// ---- the reports ----

std::string reportColumns()
{
    std::string columns;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        columns += (j > 1 ? ", " : "") + std::string(intake::columnName(j));
    return columns;
}

std::string valueText(std::int64_t v)
{
    return std::to_string(v);
}
std::string valueText(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string valueText(const std::string& v)
{
    return v; // the generated texts hold no tab, line end or backslash
}

// Report texts as a page's records carry them, from the generator: `count` reports dated over the `days` before
// `end`, from the seed `seed`.
std::vector<intake::ReportRecord> generatedRecords(std::int64_t count, int days, DateTime end, std::uint64_t seed)
{
    std::vector<intake::ReportRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    intake::ReportRecord record;
    bench::generateReports(
        count, days, [&](int column, const auto& value) { record.at(column) = valueText(value); },
        [&] { records.push_back(record); }, end, seed);
    return records;
}

// The records as the lines of COPY's text format, in the column order of reportColumns().
std::string copyText(const std::vector<intake::ReportRecord>& records)
{
    std::string text;
    for (const intake::ReportRecord& r : records) {
        for (int j = 1; j <= intake::kFieldCount; ++j) {
            text += r.at(j);
            text += j < intake::kFieldCount ? '\t' : '\n';
        }
    }
    return text;
}

int daysFor(std::int64_t reports)
{
    // The query benchmark's rate, 1,000,000 reports in 30 days: every report has a second of its own, so no two
    // share the report key.
    return static_cast<int>(std::max<std::int64_t>(1, reports * 30 / 1'000'000));
}

// ---- the measured steps ----

// Keeps a value the compiler could otherwise find unused.
void benchmark(std::size_t value)
{
    static volatile std::size_t sink = 0;
    sink = sink + value;
}

browse::QueryState distanceQuery()
{
    const browse::QueryRequest c{
        browse::Selection::All,   "20001", browse::TimeWindow::All,   "1",
        browse::FilterKind::None, "",      browse::SortKey::Distance, browse::SortDirection::Ascending,
        "[5:250:8] Родина",       0};
    browse::QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = std::to_string(kUniverse);
    x.now = bench::kArchiveEnd;
    return browse::buildQuery(c, x, browse::QueryState{}).state;
}

browse::ResultIndex firstPage(storage::ServerConnection& server, const browse::QueryState& q, std::size_t& pageRows)
{
    browse::RunOutcome out =
        browse::runServerResult(server, q, &kOwn, browse::SortKey::Distance, browse::SortDirection::Ascending, kRaid);
    if (!out.ok)
        throw std::runtime_error("the full result is empty");
    pageRows = browse::readPage(server, out.result, 0, kPageRows).rows.size();
    return std::move(out.result);
}

// From /proc/self/status: VmRSS or VmHWM in bytes.
double statusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(key) + 1, nullptr) * 1024;
    return 0;
}

struct Row
{
    std::string figure, value, baseline, ratio, target;
};

std::string fixed(double v, int digits)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

std::string ms(double seconds)
{
    return fixed(seconds * 1000, seconds < 0.01 ? 2 : 0) + " ms";
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pause") {
            o.pause = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::runtime_error("option " + a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--reports")
            o.reports = std::stoll(v);
        else if (a == "--rounds")
            o.rounds = std::stoi(v);
        else if (a == "--saves")
            o.saves = std::stoi(v);
        else if (a == "--dir")
            o.dir = v;
        else
            throw std::runtime_error("unknown option " + a);
    }
    if (o.reports < 1000 || o.rounds < 1 || o.saves < 1)
        throw std::runtime_error("--reports at least 1000, --rounds and --saves at least 1");
    return o;
}

int run(const Options& o)
{
    const fs::space_info space = fs::space(o.dir.parent_path());
    std::cerr << "load average at start: " << loadAverage() << "; free in " << o.dir.parent_path() << ": "
              << space.available / (1 << 30) << " GiB\n";

    Cluster cluster(o.dir);
    {
        Raw admin(cluster.address("postgres"));
        admin.exec(std::string("CREATE DATABASE ") + kDatabase);
        admin.exec(std::string("CREATE DATABASE ") + kEmptyDatabase);
    }
    for (const char* db : {kDatabase, kEmptyDatabase}) {
        const bench::ProcessRun init = bench::runProcess({TALVIR_CLI, "server-init", "--server", cluster.address(db)},
                                                         cluster.dir() + "/init.out");
        if (init.seconds < 0)
            throw std::runtime_error(std::string("talvir-cli server-init failed on ") + db);
    }

    // The fill: the generator's reports by COPY, in ID order.
    const auto fillBegin = Clock::now();
    Raw raw(cluster.address(kDatabase));
    raw.copyIn("COPY planet (" + reportColumns() + ") FROM STDIN", [&](const auto& send) {
        std::string chunk;
        std::array<std::string, intake::kFieldCount> row;
        bench::generateReports(
            o.reports, daysFor(o.reports),
            [&](int j, const auto& value) { row[static_cast<std::size_t>(j - 1)] = valueText(value); },
            [&] {
                for (std::size_t j = 0; j < row.size(); ++j) {
                    chunk += row[j];
                    chunk += j + 1 < row.size() ? '\t' : '\n';
                }
                if (chunk.size() > (1 << 20))
                    send(chunk);
            });
        if (!chunk.empty())
            send(chunk);
    });
    const double copySeconds = secondsSince(fillBegin);
    raw.exec("VACUUM ANALYZE planet");
    const double fillSeconds = secondsSince(fillBegin);
    const std::int64_t stored = std::stoll(raw.exec("SELECT count(*) FROM planet"));
    const std::string dbSize = raw.exec("SELECT pg_size_pretty(pg_database_size(current_database()))");
    const double dbBytes = std::stod(raw.exec("SELECT pg_database_size(current_database())"));
    std::cerr << "filled " << stored << " reports in " << fixed(fillSeconds, 1) << " s (COPY " << fixed(copySeconds, 1)
              << " s, VACUUM ANALYZE the rest); database " << dbSize << "\n";

    // PostgreSQL's safe defaults for everything measured.
    for (const char* setting : {"fsync", "full_page_writes", "synchronous_commit"})
        raw.exec(std::string("ALTER SYSTEM SET ") + setting + " = on");
    raw.exec("SELECT pg_reload_conf()");
    ::sleep(1);
    std::string settings;
    for (const char* setting : {"server_version", "shared_buffers", "fsync", "synchronous_commit", "full_page_writes",
                                "wal_level", "max_wal_size", "work_mem"})
        settings +=
            std::string(settings.empty() ? "" : ", ") + setting + "=" + raw.exec(std::string("SHOW ") + setting);
    std::cerr << "server settings: " << settings << "\n";
    raw.exec("CHECKPOINT");

    std::vector<Row> table;
    const std::string n = std::to_string(o.reports);

    // 1. The first page against the raw pass, in turn, the order swapped every round; a warm-up of each first.
    storage::ServerConnection server = storage::ServerConnection::connect(cluster.address(kDatabase));
    server.setCallLimit(std::chrono::minutes(10)); // the 10⁷ archive's pass may take longer than a user's limit
    const browse::QueryState query = distanceQuery();
    std::size_t pageRows = 0;
    std::int64_t rawRows = raw.rawPass();
    browse::ResultIndex result = firstPage(server, query, pageRows);
    std::vector<double> firstMs, rawMs, firstOverRaw;
    for (int r = 0; r < o.rounds; ++r) {
        double first = 0, pass = 0;
        for (int k = 0; k < 2; ++k) {
            const auto begin = Clock::now();
            if ((k + r) % 2 == 0) {
                rawRows = raw.rawPass();
                pass = secondsSince(begin);
            } else {
                result = firstPage(server, query, pageRows);
                first = secondsSince(begin);
            }
        }
        firstMs.push_back(first);
        rawMs.push_back(pass);
        firstOverRaw.push_back(first / pass);
    }
    if (result.size() != static_cast<std::size_t>(rawRows) || pageRows != kPageRows)
        throw std::runtime_error("the result holds " + std::to_string(result.size()) + " rows, the raw pass " +
                                 std::to_string(rawRows));
    table.push_back({"first page, full result by distance (" + n + " rows)", ms(median(firstMs)),
                     "raw pass, single-row mode: " + ms(median(rawMs)), fixed(median(firstOverRaw), 2) + " ×",
                     "≤ 3 ×"});

    // 2. A page move: rows 52..102 by readPage against the same IDs read raw, 20 of each a round.
    std::vector<std::int64_t> pageIds;
    for (std::size_t i = kPageRows; i < 2 * kPageRows; ++i)
        pageIds.push_back(result.id(i));
    constexpr int kMoves = 20;
    std::vector<double> moveMs, byIdMs, moveOverById, sectionsMs;
    for (int r = 0; r < o.rounds; ++r) {
        auto begin = Clock::now();
        for (int k = 0; k < kMoves; ++k)
            if (raw.rowsById(pageIds) != static_cast<int>(kPageRows))
                throw std::runtime_error("the raw page read lacks rows");
        const double byId = secondsSince(begin) / kMoves;
        begin = Clock::now();
        for (int k = 0; k < kMoves; ++k)
            if (browse::readPage(server, result, kPageRows, kPageRows).rows.size() != kPageRows)
                throw std::runtime_error("the page lacks rows");
        const double move = secondsSince(begin) / kMoves;
        const browse::PageRows page = browse::readPage(server, result, kPageRows, kPageRows);
        begin = Clock::now();
        for (int k = 0; k < kMoves; ++k)
            benchmark(browse::olderSections(server, page.rows).size());
        sectionsMs.push_back(secondsSince(begin) / kMoves);
        moveMs.push_back(move);
        byIdMs.push_back(byId);
        moveOverById.push_back(move / byId);
    }
    table.push_back({"page move, rows 52..102 (readPage)", ms(median(moveMs)),
                     "51 rows by ID raw: " + ms(median(byIdMs)), fixed(median(moveOverById), 2) + " ×", "≤ 2 ×"});
    table.push_back({"of which the sections its rows lack, from older reports", ms(median(sectionsMs)), "", "", ""});

    // 3. Memory: what the result keeps and held, and the process's resident set around one run.
    result = browse::ResultIndex{};
    const double rssBefore = statusBytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current resident set
    result = firstPage(server, query, pageRows);
    const double rssPeak = statusBytes("VmHWM:");
    const double rssAfter = statusBytes("VmRSS:");
    const double rows = static_cast<double>(result.size());
    const auto mib = [](double bytes) { return fixed(bytes / (1 << 20), 1) + " MiB"; };
    table.push_back({"memory kept a result row after the first page",
                     fixed(static_cast<double>(result.memoryBytes()) / rows, 1) + " bytes",
                     "the run's most: " + fixed(static_cast<double>(result.peakBytes()) / rows, 1) + " bytes a row", "",
                     "≤ 32 bytes"});
    table.push_back({"resident set of this process around the run",
                     "peak " + mib(rssPeak) + " (+" + fixed((rssPeak - rssBefore) / rows, 1) + " bytes a row)",
                     "before " + mib(rssBefore) + ", after " + mib(rssAfter), "", ""});

    // 4. Saves of new reports, each round its own, dated after every stored report.
    std::vector<double> copyMs, emptyMs, largeMs, emptyOverCopy, largeOverEmpty;
    Raw emptyRaw(cluster.address(kEmptyDatabase));
    const std::string copyFile = cluster.dir() + "/save.copy";
    const std::string psql = cluster.bin("psql");
    for (int r = 0; r < o.rounds; ++r) {
        const DateTime end = DateTime::fromSeconds(bench::kArchiveEnd.toSeconds() + std::int64_t{r + 1} * 86400);
        const std::vector<intake::ReportRecord> records =
            generatedRecords(o.saves, 1, end, 1000 + static_cast<std::uint64_t>(r));
        std::ofstream(copyFile) << copyText(records);
        emptyRaw.exec("DROP TABLE IF EXISTS copy_floor");
        // The report table's columns, keys and indexes; the sender and the time received, which the archive's
        // trigger sets, as the columns' defaults.
        emptyRaw.exec("CREATE TABLE copy_floor (LIKE planet INCLUDING ALL)");
        emptyRaw.exec("ALTER TABLE copy_floor ALTER sender SET DEFAULT session_user, "
                      "ALTER received SET DEFAULT now()");
        emptyRaw.exec("TRUNCATE planet RESTART IDENTITY");

        raw.exec("CHECKPOINT");
        const bench::ProcessRun copy =
            bench::runProcess({psql, "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", cluster.socketDir(), "-p",
                               cluster.port(), "-U", cluster.superuser(), "-d", kEmptyDatabase, "-c",
                               "\\copy copy_floor (" + reportColumns() + ") FROM '" + copyFile + "'"},
                              cluster.dir() + "/psql.out");
        if (copy.seconds < 0 || emptyRaw.exec("SELECT count(*) FROM copy_floor") != std::to_string(o.saves))
            throw std::runtime_error("psql \\copy failed");

        const auto save = [&](const char* database) {
            raw.exec("CHECKPOINT");
            const auto begin = Clock::now();
            storage::ServerConnection member = storage::ServerConnection::connect(cluster.address(database));
            const intake::SaveCounts counts = storage::ServerReportStore(member).saveBatch(records);
            const double seconds = secondsSince(begin);
            if (counts.stored != o.saves)
                throw std::runtime_error("a save stored " + std::to_string(counts.stored) + " reports");
            return seconds;
        };
        const double empty = save(kEmptyDatabase);
        const double large = save(kDatabase);
        copyMs.push_back(copy.seconds);
        emptyMs.push_back(empty);
        largeMs.push_back(large);
        emptyOverCopy.push_back(empty / copy.seconds);
        largeOverEmpty.push_back(large / empty);
    }
    const std::string saves = std::to_string(o.saves);
    table.push_back({"save of " + saves + " new reports into an empty archive (connection + saveBatch)",
                     ms(median(emptyMs)), "psql \\copy into an empty table, same indexes: " + ms(median(copyMs)),
                     fixed(median(emptyOverCopy), 2) + " ×", "≤ 3 ×"});
    table.push_back({"the same save into the archive of " + n, ms(median(largeMs)),
                     "the save into the empty archive: " + ms(median(emptyMs)), fixed(median(largeOverEmpty), 2) + " ×",
                     "≤ 2 ×"});

    std::cout << "\nThe alliance archive, " << n << " reports (" << dbSize << " on disk, " << fixed(dbBytes / rows, 0)
              << " bytes a report); medians of " << o.rounds << " rounds\n"
              << "server: " << settings << "\n"
              << "archive built in " << fixed(fillSeconds, 1) << " s (COPY " << fixed(copySeconds, 1)
              << " s with fsync off, then VACUUM ANALYZE)\n"
              << "load average at the end: " << loadAverage() << "\n\n"
              << "| figure | value | baseline | ratio | target |\n|---|---|---|---|---|\n";
    for (const Row& row : table)
        std::cout << "| " << row.figure << " | " << row.value << " | " << row.baseline << " | " << row.ratio << " | "
                  << row.target << " |\n";
    if (o.pause) {
        std::cerr << "\nthe server runs on, for a look: " << cluster.bin("psql") << " -h " << cluster.socketDir()
                  << " -p " << cluster.port() << " -U " << cluster.superuser() << " " << kDatabase
                  << "\npress Enter to stop it\n";
        std::string line;
        std::getline(std::cin, line);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        return run(parseOptions(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "server_bench: " << e.what() << "\n";
        return 1;
    }
}
