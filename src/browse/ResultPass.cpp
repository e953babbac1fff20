// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultPass.h"

#include "browse/RowReading.h"
#include "common/Distance.h"
#include "common/Parallel.h"
#include "storage/OlderReports.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talvir::browse::detail {

namespace {

// The columns of the pass: ID, the coordinates (every row must give a distance), the date (the time key)
// and the four texts whose widths follow the whole result.
constexpr const char* kPassColumns = "SELECT ID, GalaxyID, SolarsystemID, PlanetID, date, nic, aliance, metka, "
                                     "PlanetName FROM planet";
constexpr int kPassDateColumn = 4;
constexpr int kFirstTextColumn = 5;
// The profit pass reads the resources after the texts.
constexpr const char* kResourceColumns = ", Metal, Crystal, Deuterium";
constexpr int kMetalColumn = 9;
// With "К прилёту" the profit pass reads the mine and store levels, the buildings flag and the ID of the older
// report that holds the buildings when the row does not.
constexpr const char* kLevelColumns =
    ", MetalMine, CrystalMine, DeuteriumSynthesizer, MetalStorage, CrystalStorage, DeuteriumTank, HasBuildings, ";
constexpr int kFirstLevelColumn = 12;
constexpr int kHasBuildingsColumn = 18;
constexpr int kOlderBuildingsColumn = 19;
// A pass that keeps the newest report of each planet itself reads the universe last.
constexpr const char* kUniColumn = ", Uni";
constexpr int kPlanetNameColumn = 8;

constexpr std::int64_t kLargestHalf = (std::int64_t{1} << 31) - 1;

// A well-formed "YYYY-MM-DD HH:MM:SS" as the number YYYYMMDDhhmmss, which orders as the text does.
template <class Row> std::optional<std::int64_t> dateKey(const Row& stmt, int column)
{
    if (stmt.type(column) != storage::ColumnType::Text)
        return std::nullopt;
    const std::string_view t = stmt.textView(column);
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    std::int64_t key = 0;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        const unsigned digit = static_cast<unsigned char>(t[i]) - unsigned{'0'};
        if (digit > 9)
            return std::nullopt;
        key = key * 10 + digit;
    }
    return key;
}

// The selection's clauses, with "Только последние" unless the pass keeps the newest reports itself.
std::string whereSql(const QueryState& state, const Plan& plan)
{
    return state.coordinate.sql + state.time.sql + state.filter.sql + (plan.newestInPass ? "" : state.latest.sql);
}

storage::Bindings whereBindings(const QueryState& state, const Plan& plan)
{
    storage::Bindings b;
    for (const Clause* clause : {&state.coordinate, &state.time, &state.filter, &state.latest})
        if (clause != &state.latest || !plan.newestInPass)
            b.insert(b.end(), clause->bindings.begin(), clause->bindings.end());
    return b;
}

// A whole number of the current row that fits in T (a universe, a coordinate); nullopt for another type.
template <class T, class Row> std::optional<T> narrowInteger(const Row& stmt, int column)
{
    if (stmt.type(column) != storage::ColumnType::Integer)
        return std::nullopt;
    const std::int64_t v = stmt.integer(column);
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(v);
}

// Hands the current row to the pass's newest reports; false for a row whose planet or date does not read as the
// statement's clause compares them (another tool's types or numbers beyond 16 bits, a date out of the database's
// form).
template <class Row>
bool offerNewest(const Row& stmt, int uniColumn, Keyed entry, std::int64_t id, std::optional<std::int64_t> date,
                 std::string& spare, NewestReports& newest)
{
    const auto uni = narrowInteger<std::int32_t>(stmt, uniColumn);
    const auto g = narrowInteger<std::int16_t>(stmt, 1);
    const auto s = narrowInteger<std::int16_t>(stmt, 2);
    const auto p = narrowInteger<std::int16_t>(stmt, 3);
    if (!date)
        date = dateKey(stmt, kPassDateColumn);
    const storage::ColumnType name = stmt.type(kPlanetNameColumn);
    if (!uni || !g || !s || !p || !date || (name != storage::ColumnType::Text && name != storage::ColumnType::Null))
        return false;
    std::array<std::string_view, NewestReports::kTexts> texts;
    std::array<std::string, NewestReports::kTexts - 1> copies; // each view must outlive the next read
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const int field = ResultIndex::kFirstWidthField + static_cast<int>(k);
        texts[k] = columnText(stmt, kFirstTextColumn + static_cast<int>(k), field, spare);
        if (texts[k].data() == spare.data() && k + 1 < texts.size())
            texts[k] = copies[k] = spare;
    }
    newest.offer({*uni, *g, *s, *p}, name == storage::ColumnType::Text, *date, entry, id, texts);
    return true;
}

// The order clause of the state with ID breaking its ties in its own direction (so an index that serves
// the order serves the ties as well).
std::string orderWithTies(const QueryState& state)
{
    if (!state.orderKey)
        return " ORDER BY ID";
    return state.order.sql + (state.orderDescending ? ", ID DESC" : ", ID");
}

} // namespace

// The statement of one pass and its values: the pass's columns, the selection's clauses, the ID range of a part
// of a split pass and, in the database's orders, the order with its ties. `olderBuildings` reads, with
// "К прилёту", the ID of the older report that holds a row's buildings when the row does not.
struct PassStatement
{
    std::string sql;
    storage::Bindings bindings;
};

PassStatement passStatement(const QueryState& state, const Plan& plan,
                            const std::optional<std::pair<std::int64_t, std::int64_t>>& range,
                            const std::string& olderBuildings, const std::string& joined = {})
{
    PassStatement out;
    std::string& sql = out.sql;
    sql = kPassColumns;
    const std::size_t columnsEnd = sql.size() - std::string_view(" FROM planet").size();
    if (plan.newestInPass)
        sql.insert(columnsEnd, kUniColumn);
    if (plan.kind == OrderKind::Profit) {
        std::string more = kResourceColumns;
        if (plan.arrival)
            more += kLevelColumns + olderBuildings;
        sql.insert(columnsEnd, more);
    }
    sql += joined;
    if (range && plan.scanTable)
        sql += " NOT INDEXED";
    sql += whereSql(state, plan);
    out.bindings = whereBindings(state, plan);
    if (range) {
        // The planner takes the range into the index it picks for the query (or scans the range itself).
        sql += " AND ID BETWEEN ? AND ?";
        out.bindings.emplace_back(range->first);
        out.bindings.emplace_back(range->second);
    }
    if (plan.kind == OrderKind::Database)
        sql += orderWithTies(state);
    return out;
}

// The rows of one pass, as they come from either engine, into `out`. `olderLevels(id)` gives the mine and store
// levels of the older report of that ID (the one that holds the buildings of a row without them).
template <class Rows, class OlderLevels>
void passRows(Rows& stmt, const Plan& plan, PassOutput& out, OlderLevels&& olderLevels)
{
    const bool keyed = plan.kind != OrderKind::Database;
    const int uniColumn = plan.kind != OrderKind::Profit ? kMetalColumn
                          : plan.arrival                 ? kOlderBuildingsColumn + 1
                                                         : kMetalColumn + 3;
    const auto [g, s, p] = plan.own;
    std::string spare;
    std::int64_t sequence = 0;
    const std::int64_t nowSeconds = plan.arrival ? arrivalNowSeconds(*plan.arrival) : 0;
    auto profitEntry = [&](std::int64_t id, const LootFigures& f) {
        const std::int64_t key = profitKey(f);
        return Keyed{plan.descending ? -key : key, plan.descending ? -id : id};
    };
    while (stmt.step()) {
        const std::int64_t id = stmt.integer(0);
        const auto rg = coordinate(stmt, 1);
        const auto rs = coordinate(stmt, 2);
        const auto rp = coordinate(stmt, 3);
        if (!rg || !rs || !rp)
            return;
        const std::int64_t own = reportDistance(g, s, p, *rg, *rs, *rp);
        const std::int64_t primary = plan.byOwnDistance ? (plan.ownDescending ? -own : own) : 0;
        std::optional<Keyed> entry;
        std::optional<std::int64_t> date; // read once for the time order, else by the newest reports
        if (plan.kind == OrderKind::Distance) {
            // The database's distance works on stored whole numbers only (NULL otherwise): other types keep
            // the database's own order.
            for (int c = 1; c <= 3; ++c)
                if (stmt.type(c) != storage::ColumnType::Integer) {
                    out.unkeyable = true;
                    return;
                }
            // Both distances of 16-bit coordinates are below 2^31: the own distance in the high half, the
            // database's in the low one. A row another tool wrote with larger coordinates is held at 2^31 - 1,
            // so such rows come last among themselves in ID order instead of overflowing the key.
            const std::int64_t fixed = std::min(reportDistance(1, 11, 11, *rg, *rs, *rp), kLargestHalf);
            const std::int64_t ownHalf = std::min(own, kLargestHalf);
            const std::int64_t high = plan.byOwnDistance ? (plan.ownDescending ? -ownHalf : ownHalf) : 0;
            const std::int64_t low = plan.descending ? -fixed : fixed;
            entry = Keyed{high * (std::int64_t{1} << 32) + low, plan.descending ? -id : id};
        } else if (plan.kind == OrderKind::Profit && plan.arrival) {
            ArrivalPlanet planet;
            for (int k = 0; k < 3; ++k)
                planet.reported[static_cast<std::size_t>(k)] = std::floor(stmt.real(kMetalColumn + k));
            planet.target = {*rg, *rs, *rp};
            planet.date = DateTime::parseSql(stmt.textView(kPassDateColumn));
            if (stmt.integer(kHasBuildingsColumn) != 0) {
                planet.levels.emplace();
                for (int k = 0; k < 6; ++k)
                    (*planet.levels)[static_cast<std::size_t>(k)] = stmt.real(kFirstLevelColumn + k);
            } else if (!stmt.isNull(kOlderBuildingsColumn)) {
                planet.levels = olderLevels(stmt.integer(kOlderBuildingsColumn));
            }
            const std::int64_t key = arrivalProfitKey(planet, nowSeconds, {g, s, p}, plan.raid);
            entry = Keyed{plan.descending ? -key : key, plan.descending ? -id : id};
        } else if (plan.kind == OrderKind::Profit) {
            auto number = [&](int c) { return stmt.real(c); };
            entry = profitEntry(id, lootFigures(std::floor(number(kMetalColumn)), std::floor(number(kMetalColumn + 1)),
                                                std::floor(number(kMetalColumn + 2)), {g, s, p}, {*rg, *rs, *rp},
                                                plan.raid));
        } else if (plan.kind == OrderKind::Time) {
            date = dateKey(stmt, kPassDateColumn);
            if (!date) {
                out.unkeyable = true;
                return;
            }
            entry = Keyed{plan.descending ? -*date : *date, plan.descending ? -id : id};
        } else if (plan.byOwnDistance) {
            out.keyed.push_back({primary, sequence++}); // stable: the database's order breaks the ties
            out.ids.push_back(id);
        } else {
            out.ids.push_back(id);
        }
        if (entry && plan.newestInPass) {
            if (!offerNewest(stmt, uniColumn, *entry, id, date, spare, out.newest)) {
                out.oddPlanet = true;
                return;
            }
            continue; // the texts of the rows that stay are collected once the newest are known
        }
        if (entry)
            out.keyed.push_back(*entry);
        for (std::size_t k = 0; k < kWidthFields; ++k) {
            const int field = ResultIndex::kFirstWidthField + static_cast<int>(k);
            out.texts[k].add(columnText(stmt, kFirstTextColumn + static_cast<int>(k), field, spare));
        }
    }
    if (keyed)
        std::sort(out.keyed.begin(), out.keyed.end());
    out.ok = true;
}

// Runs one pass. `range` limits it to IDs low..high (a part of a split pass; no order clause then).
void runPass(const std::filesystem::path& db, const QueryState& state, const Plan& plan,
             const std::optional<std::pair<std::int64_t, std::int64_t>>& range, PassOutput& out)
{
    const PassStatement pass = passStatement(state, plan, range, storage::olderSectionIdColumn(76));
    if (plan.newestInPass && range)
        out.newest.expect(static_cast<std::size_t>(range->second - range->first + 1));
    storage::Connection connection = storage::Connection::openExisting(db, true);
    storage::Statement stmt = prepareQuery(connection, pass.sql, pass.bindings);
    // The levels of the older report that holds a row's buildings when the row does not, read as the row comes.
    std::optional<storage::Statement> levels;
    passRows(stmt, plan, out, [&](std::int64_t id) {
        if (!levels)
            levels = storage::prepareBuildingLevels(connection);
        return storage::readBuildingLevels(*levels, id);
    });
}

void runServerPass(storage::ServerConnection& server, const QueryState& state, const Plan& plan, PassOutput& out)
{
    // The server streams the rows, so no other call can read an older report's levels on the way: with
    // "К прилёту" the statement joins each row that lacks its buildings to the older report that holds them,
    // and the row reads as one that holds them.
    std::string levels, joined;
    if (plan.kind == OrderKind::Profit && plan.arrival) {
        levels = storage::serverOlderBuildingsColumns();
        joined = storage::serverOlderBuildingsJoin();
    }
    PassStatement pass = passStatement(state, plan, std::nullopt, levels, joined);
    if (!levels.empty()) {
        const std::size_t from = pass.sql.find(kLevelColumns);
        pass.sql.replace(from, std::string_view(kLevelColumns).size(), ", ");
    }
    storage::ServerRows rows = server.stream(serverSql(pass.sql), pass.bindings);
    passRows(rows, plan, out, [](std::int64_t) { return std::optional<std::array<double, 6>>(); });
}

// Whether a quarter of the archive's reports at least are of `universe`, from a few spread over the IDs.
bool fillsArchive(storage::Connection& connection, const storage::Value& universe, std::int64_t low, std::int64_t high)
{
    constexpr std::int64_t kProbes = 16;
    storage::Statement probe = connection.prepare("SELECT Uni = ? FROM planet WHERE ID >= ? ORDER BY ID LIMIT 1");
    int hits = 0;
    for (std::int64_t i = 0; i < kProbes; ++i) {
        probe.bind(1, universe);
        probe.bind(2, low + (high - low) / kProbes * i);
        hits += probe.step() && probe.integer(0) == 1;
        probe.reset();
    }
    return hits * 4 >= kProbes;
}

// The parts of a pass that kept the newest reports itself, as parts of its newest rows: each planet's newest
// over all ranges, in a few shards of planets, sorted, with their texts.
std::vector<PassOutput> newestOfParts(std::vector<PassOutput>& parts)
{
    std::vector<NewestReports> newest;
    std::size_t held = 0;
    for (PassOutput& part : parts) {
        held += part.newest.memoryBytes();
        newest.push_back(std::move(part.newest));
    }
    std::vector<NewestShard> shards = newestOfAll(newest, parts.size());
    std::vector<PassOutput> out(shards.size());
    runInParts(shards.size(), [&](std::size_t k) {
        NewestShard& shard = shards[k];
        for (std::size_t t = 0; t < kWidthFields; ++t)
            for (const std::string_view text : shard.texts[t])
                out[k].texts[t].add(text);
        out[k].keyed = std::move(shard.entries);
        out[k].ok = true;
    });
    for (const NewestShard& shard : shards)
        held += shard.bytes;
    out[0].extraBytes = held;
    return out;
}

} // namespace talvir::browse::detail
