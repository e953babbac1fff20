// SPDX-License-Identifier: GPL-3.0-or-later
// Running a result: choosing the order the pass keeps (the plan), the pass over the matching rows in one or a
// few ID ranges side by side, and the index built from it. Reading a page of it is in ResultPage.cpp.
#include "browse/ResultIndex.h"

#include "browse/RowReading.h"
#include "common/Distance.h"
#include "common/Numbers.h"
#include "common/Parallel.h"
#include "storage/OlderReports.h"
#include "storage/PlanetIndex.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace talvir::browse {

namespace {

using detail::coordinate;

// The columns of the pass: ID, the coordinates (every row must give a distance), the date (the time key)
// and the four texts whose widths follow the whole result.
constexpr const char* kPassColumns = "SELECT ID, GalaxyID, SolarsystemID, PlanetID, date, nic, aliance, metka, "
                                     "PlanetName FROM planet";
constexpr int kDateColumn = 4;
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
constexpr std::size_t kWidthFields = ResultIndex::kLastWidthField - ResultIndex::kFirstWidthField + 1;

// Below this many IDs the pass runs on the calling thread alone; above it is split into ID ranges.
constexpr std::int64_t kSplitFrom = 200000;
constexpr std::int64_t kLargestHalf = (std::int64_t{1} << 31) - 1;
constexpr unsigned kMostThreads = 4;

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The different texts of one width column; most rows repeat the text of the row before.
struct TextCollector
{
    TextSet texts;
    std::string last;
    bool any = false;

    void add(std::string_view text)
    {
        if (any && text == last)
            return;
        any = true;
        last.assign(text);
        if (texts.find(text) == texts.end())
            texts.emplace(text);
    }
};

enum class OrderKind {
    Database, // the database's order, kept as the rows come
    Time,     // date, then ID, both in one direction
    Distance, // distance from 1:11:11, then ID, both in one direction
    Profit,   // loot per hour from the own planet, then ID, both in one direction
};

struct Plan
{
    OrderKind kind = OrderKind::Database;
    bool descending = false;    // direction of the database order (Time, Distance)
    bool byOwnDistance = false; // "По расстоянию": the own planet's distance comes first
    bool ownDescending = false; // its direction
    std::array<std::int16_t, 3> own{};
    RaidFlight raid;
    std::optional<ArrivalClock> arrival; // the profit key counts the resources on arrival
};

// One row of a keyed pass; the result is the records sorted by (key, id).
struct Keyed
{
    std::int64_t key;
    std::int64_t id;
    bool operator<(const Keyed& other) const { return key != other.key ? key < other.key : id < other.id; }
};

struct PassOutput
{
    bool ok = false;
    bool unkeyable = false; // a value the key cannot stand for (a date not in the database's form): SQL order
    std::vector<Keyed> keyed;
    std::vector<std::int64_t> ids; // OrderKind::Database without the own distance
    std::array<TextCollector, kWidthFields> texts;
};

// A well-formed "YYYY-MM-DD HH:MM:SS" as the number YYYYMMDDhhmmss, which orders as the text does.
std::optional<std::int64_t> dateKey(const storage::Statement& stmt, int column)
{
    if (stmt.type(column) != storage::ColumnType::Text)
        return std::nullopt;
    const std::string_view text = stmt.textView(column);
    if (text.size() != 19)
        return std::nullopt;
    constexpr std::string_view kShape = "0000-00-00 00:00:00";
    std::int64_t key = 0;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == '0') {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            key = key * 10 + (text[i] - '0');
        } else if (text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    return key;
}

std::string whereSql(const QueryState& state)
{
    return state.coordinate.sql + state.time.sql + state.filter.sql + state.latest.sql;
}

storage::Bindings whereBindings(const QueryState& state)
{
    storage::Bindings b;
    for (const Clause* clause : {&state.coordinate, &state.time, &state.filter, &state.latest})
        b.insert(b.end(), clause->bindings.begin(), clause->bindings.end());
    return b;
}

// The order clause of the state with ID breaking its ties in its own direction (so an index that serves
// the order serves the ties as well).
std::string orderWithTies(const QueryState& state)
{
    if (!state.orderKey)
        return " ORDER BY ID";
    return state.order.sql + (state.orderDescending ? ", ID DESC" : ", ID");
}

// Runs one pass. `range` limits it to IDs low..high (a part of a split pass; no order clause then).
void runPass(const std::filesystem::path& db, const QueryState& state, const Plan& plan,
             const std::optional<std::pair<std::int64_t, std::int64_t>>& range, PassOutput& out)
{
    const bool keyed = plan.kind != OrderKind::Database;
    std::string sql = kPassColumns;
    if (plan.kind == OrderKind::Profit) {
        std::string more = kResourceColumns;
        if (plan.arrival)
            more += kLevelColumns + storage::olderSectionIdColumn(76);
        sql.insert(sql.size() - std::string_view(" FROM planet").size(), more);
    }
    sql += whereSql(state);
    storage::Bindings bindings = whereBindings(state);
    if (range) {
        // The planner takes the range into the index it picks for the query (or scans the range itself).
        sql += " AND ID BETWEEN ? AND ?";
        bindings.emplace_back(range->first);
        bindings.emplace_back(range->second);
    }
    if (!keyed)
        sql += orderWithTies(state);

    storage::Connection connection = storage::Connection::openExisting(db, true);
    storage::Statement stmt = detail::prepareQuery(connection, sql, bindings);

    const auto [g, s, p] = plan.own;
    std::string spare;
    std::int64_t sequence = 0;
    // Rows whose buildings only an older report holds: keyed once the levels of those reports are read.
    struct Pending
    {
        std::int64_t id, older;
        ArrivalPlanet planet;
    };
    std::vector<Pending> pending;
    auto profitEntry = [&](std::int64_t id, const LootFigures& f) {
        const std::int64_t key = profitKey(f);
        out.keyed.push_back({plan.descending ? -key : key, plan.descending ? -id : id});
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
            out.keyed.push_back({high * (std::int64_t{1} << 32) + low, plan.descending ? -id : id});
        } else if (plan.kind == OrderKind::Profit && plan.arrival) {
            ArrivalPlanet planet;
            for (int k = 0; k < 3; ++k)
                planet.reported[static_cast<std::size_t>(k)] = std::floor(stmt.real(kMetalColumn + k));
            planet.target = {*rg, *rs, *rp};
            planet.date = DateTime::parseSql(stmt.textView(kDateColumn));
            if (stmt.integer(kHasBuildingsColumn) != 0) {
                planet.levels.emplace();
                for (int k = 0; k < 6; ++k)
                    (*planet.levels)[static_cast<std::size_t>(k)] = stmt.real(kFirstLevelColumn + k);
            }
            if (!planet.levels && !stmt.isNull(kOlderBuildingsColumn)) {
                pending.push_back({id, stmt.integer(kOlderBuildingsColumn), planet});
            } else {
                const ArrivalResources a = arrivalResources(planet, *plan.arrival, {g, s, p}, plan.raid);
                profitEntry(id, arrivalLoot(a, {g, s, p}, planet.target, plan.raid));
            }
        } else if (plan.kind == OrderKind::Profit) {
            auto number = [&](int c) { return stmt.real(c); };
            profitEntry(id, lootFigures(std::floor(number(kMetalColumn)), std::floor(number(kMetalColumn + 1)),
                                        std::floor(number(kMetalColumn + 2)), {g, s, p}, {*rg, *rs, *rp}, plan.raid));
        } else if (plan.kind == OrderKind::Time) {
            const auto key = dateKey(stmt, kDateColumn);
            if (!key) {
                out.unkeyable = true;
                return;
            }
            out.keyed.push_back({plan.descending ? -*key : *key, plan.descending ? -id : id});
        } else if (plan.byOwnDistance) {
            out.keyed.push_back({primary, sequence++}); // stable: the database's order breaks the ties
            out.ids.push_back(id);
        } else {
            out.ids.push_back(id);
        }
        for (std::size_t k = 0; k < kWidthFields; ++k) {
            const int field = ResultIndex::kFirstWidthField + static_cast<int>(k);
            out.texts[k].add(detail::columnText(stmt, kFirstTextColumn + static_cast<int>(k), field, spare));
        }
    }
    if (!pending.empty()) {
        std::vector<std::int64_t> older;
        older.reserve(pending.size());
        for (const Pending& p2 : pending)
            older.push_back(p2.older);
        std::sort(older.begin(), older.end());
        older.erase(std::unique(older.begin(), older.end()), older.end());
        auto levels = storage::buildingLevels(connection, older);
        std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (Pending& p2 : pending) {
            const auto it = std::lower_bound(levels.begin(), levels.end(), p2.older,
                                             [](const auto& entry, std::int64_t id) { return entry.first < id; });
            if (it != levels.end() && it->first == p2.older)
                p2.planet.levels = it->second;
            const ArrivalResources a = arrivalResources(p2.planet, *plan.arrival, {g, s, p}, plan.raid);
            profitEntry(p2.id, arrivalLoot(a, {g, s, p}, p2.planet.target, plan.raid));
        }
    }
    if (keyed)
        std::sort(out.keyed.begin(), out.keyed.end());
    out.ok = true;
}

std::size_t vectorBytes(const auto& v)
{
    return v.capacity() * sizeof(v[0]);
}

std::size_t textBytes(const TextSet& set)
{
    std::size_t bytes = set.bucket_count() * sizeof(void*);
    for (const std::string& t : set)
        bytes += sizeof(t) + sizeof(void*) + (t.capacity() > 15 ? t.capacity() + 1 : 0);
    return bytes;
}

} // namespace

// Fills a ResultIndex from the passes (a friend of the class).
struct ResultBuilder
{
    static RunOutcome build(std::vector<PassOutput>& parts, const Plan& plan)
    {
        RunOutcome out;
        ResultIndex& r = out.result;
        r.m_own = plan.own;
        r.m_raid = plan.raid;
        r.m_arrival = plan.arrival;
        std::size_t texts = 0;
        for (std::size_t k = 0; k < kWidthFields; ++k) {
            TextSet merged = std::move(parts[0].texts[k].texts);
            for (std::size_t i = 1; i < parts.size(); ++i)
                merged.merge(parts[i].texts[k].texts);
            texts += textBytes(merged);
            std::size_t longest = 0;
            for (const std::string& t : merged)
                longest = std::max(longest, characterCount(t));
            r.m_maxLength[k] = longest;
            r.m_texts[k].assign(std::make_move_iterator(merged.begin()), std::make_move_iterator(merged.end()));
        }

        std::size_t rows = 0;
        std::size_t held = texts;
        for (const PassOutput& part : parts) {
            rows += plan.kind != OrderKind::Database ? part.keyed.size() : part.ids.size();
            held += vectorBytes(part.keyed) + vectorBytes(part.ids);
        }
        r.m_ids.reserve(rows);
        held += rows * sizeof(std::int64_t);
        r.m_peakBytes = held;

        if (plan.kind != OrderKind::Database) {
            // Each part is sorted already: merge them (a handful) into the list's order.
            const bool negated = plan.descending;
            std::vector<std::size_t> next(parts.size(), 0);
            for (;;) {
                std::size_t best = parts.size();
                for (std::size_t i = 0; i < parts.size(); ++i)
                    if (next[i] < parts[i].keyed.size() &&
                        (best == parts.size() || parts[i].keyed[next[i]] < parts[best].keyed[next[best]]))
                        best = i;
                if (best == parts.size())
                    break;
                const std::int64_t id = parts[best].keyed[next[best]++].id;
                r.m_ids.push_back(negated ? -id : id);
            }
        } else if (plan.byOwnDistance) {
            // One part: the database's order, stable by the own distance.
            PassOutput& part = parts[0];
            std::stable_sort(part.keyed.begin(), part.keyed.end(),
                             [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
            for (const Keyed& k : part.keyed)
                r.m_ids.push_back(part.ids[static_cast<std::size_t>(k.id)]);
        } else {
            r.m_ids = std::move(parts[0].ids);
        }
        out.ok = !r.m_ids.empty();
        return out;
    }
};

std::size_t ResultIndex::maxTextLength(int field) const
{
    if (field < kFirstWidthField || field > kLastWidthField)
        return 0;
    return m_maxLength[static_cast<std::size_t>(field - kFirstWidthField)];
}

const std::vector<std::string>& ResultIndex::distinctTexts(int field) const
{
    static const std::vector<std::string> kNone;
    if (field < kFirstWidthField || field > kLastWidthField)
        return kNone;
    return m_texts[static_cast<std::size_t>(field - kFirstWidthField)];
}

std::size_t ResultIndex::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + vectorBytes(m_ids);
    for (const auto& texts : m_texts) {
        bytes += vectorBytes(texts);
        for (const std::string& t : texts)
            bytes += t.capacity() > 15 ? t.capacity() + 1 : 0;
    }
    return bytes;
}

RunOutcome runResult(const std::filesystem::path& db, const QueryState& state, const storage::OwnPlanetRow* ownPlanet,
                     std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection,
                     const RaidSetting& raid, const std::optional<ArrivalClock>& atArrival)
{
    if (!ownPlanet)
        return {};
    const auto g = parseInt16(ownPlanet->galaxy);
    const auto s = parseInt16(ownPlanet->system);
    const auto p = parseInt16(ownPlanet->position);
    if (!g || !s || !p)
        return {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(db, ec))
        return {};

    Plan plan;
    plan.own = {*g, *s, *p};
    plan.raid = readRaid(raid);
    plan.arrival = atArrival;
    plan.byOwnDistance = sortKey == SortKey::Distance;
    plan.ownDescending = sortDirection != SortDirection::Ascending;
    // The state's order is that of the key of its last build that had one.
    if (plan.byOwnDistance && state.orderKey == SortKey::Distance) {
        plan.kind = OrderKind::Distance;
        plan.descending = state.orderDescending;
    } else if (!plan.byOwnDistance && state.orderKey == SortKey::Time) {
        plan.kind = OrderKind::Time;
        plan.descending = state.orderDescending;
    } else if (sortKey == SortKey::Profit) {
        plan.kind = OrderKind::Profit;
        plan.descending = sortDirection != SortDirection::Ascending;
    }
    if (!state.latest.sql.empty())
        storage::ensurePlanetIndex(db); // an archive from before the index gets it once; without it still right

    try {
        std::vector<PassOutput> parts(1);
        bool done = false;
        if (plan.kind != OrderKind::Database) {
            // A large archive is read in a few ID ranges at once, each on its own read-only connection;
            // the sorted parts are merged afterwards.
            std::int64_t low = 0;
            std::int64_t high = -1;
            {
                storage::Connection connection = storage::Connection::openExisting(db, true);
                // Two subqueries, each one step down the key (min() and max() side by side scan the table).
                storage::Statement bounds =
                    connection.prepare("SELECT (SELECT min(ID) FROM planet), (SELECT max(ID) FROM planet)");
                if (bounds.step() && bounds.value(0).index() != 0) {
                    low = bounds.integer(0);
                    high = bounds.integer(1);
                }
            }
            if (high < low)
                return {};
            const std::int64_t span = high - low + 1;
            const auto count = static_cast<unsigned>(
                span < kSplitFrom ? 1 : partsFor(static_cast<std::size_t>(span), 1, kMostThreads));
            parts.assign(count, PassOutput{});
            std::vector<std::exception_ptr> failures(count);
            auto work = [&](unsigned k) {
                try {
                    const std::int64_t from = low + span * k / count;
                    const std::int64_t to = low + span * (k + 1) / count - 1;
                    runPass(db, state, plan, std::pair(from, to), parts[k]);
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            };
            runInParts(count, [&](std::size_t k) { work(static_cast<unsigned>(k)); });
            for (const auto& failure : failures)
                if (failure)
                    return {};
            done = std::none_of(parts.begin(), parts.end(), [](const PassOutput& o) { return o.unkeyable; });
            if (!done)
                plan.kind = OrderKind::Database; // a value the keys cannot order: the database orders the rows
        }
        if (!done) {
            parts.assign(1, PassOutput{});
            runPass(db, state, plan, std::nullopt, parts[0]);
        }
        if (std::any_of(parts.begin(), parts.end(), [](const PassOutput& o) { return !o.ok; }))
            return {};
        return ResultBuilder::build(parts, plan);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace talvir::browse
