// SPDX-License-Identifier: GPL-3.0-or-later
// Running a result: choosing the order the pass keeps (the plan), the pass in one or a few ID ranges side by side
// (ResultPass.cpp), and the index built from it. Reading a page of it is in ResultPage.cpp.
#include "browse/ResultIndex.h"

#include "browse/ResultPass.h"
#include "common/Numbers.h"
#include "common/Parallel.h"
#include "storage/PlanetIndex.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace talvir::browse {

using detail::Keyed;
using detail::kMostThreads;
using detail::kSplitFrom;
using detail::kWidthFields;
using detail::OrderKind;
using detail::PassOutput;
using detail::Plan;
using detail::TextCollector;
using detail::TextSet;
using detail::vectorBytes;

namespace {

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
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
            TextSet merged;
            for (const PassOutput& part : parts)
                for (std::uint32_t n = 0; n < part.texts[k].numbers.size(); ++n)
                    merged.emplace(part.texts[k].numbers.text(n));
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
            held += vectorBytes(part.keyed) + vectorBytes(part.ids) + part.extraBytes;
            for (const TextCollector& t : part.texts)
                held += t.numbers.memoryBytes();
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

namespace {

// The plan of a run: the order the pass keeps and whether it keeps "Только последние" itself; none without a
// readable own planet.
std::optional<Plan> planOf(const QueryState& state, const storage::OwnPlanetRow* ownPlanet,
                           std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection,
                           const RaidSetting& raid, const std::optional<ArrivalClock>& atArrival)
{
    if (!ownPlanet)
        return std::nullopt;
    const auto g = parseInt16(ownPlanet->galaxy);
    const auto s = parseInt16(ownPlanet->system);
    const auto p = parseInt16(ownPlanet->position);
    if (!g || !s || !p)
        return std::nullopt;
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
    // "Только последние" in the time, distance and loot orders is kept by the pass; the database's orders
    // leave it to the statement, which an index of each planet's reports serves.
    plan.newestInPass = plan.kind != OrderKind::Database && !state.latest.sql.empty();
    return plan;
}

} // namespace

RunOutcome runResult(const std::filesystem::path& db, const QueryState& state, const storage::OwnPlanetRow* ownPlanet,
                     std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection,
                     const RaidSetting& raid, const std::optional<ArrivalClock>& atArrival)
{
    std::optional<Plan> planned = planOf(state, ownPlanet, sortKey, sortDirection, raid, atArrival);
    std::error_code ec;
    if (!planned || !std::filesystem::is_regular_file(db, ec))
        return {};
    Plan& plan = *planned;
    QueryState served = state;
    if (!state.latest.sql.empty())
        if (const auto index = storage::ensurePlanetIndex(db)) // made where missing; without it still right
            served.latest = latestClause(state, *index);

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
                // A selection by the universe alone reads most of a universe that fills the archive: read
                // straight through each part's ID range then. Through the universe's index every part would
                // walk the whole universe to find its range, and look each row up.
                const auto universe = selectedUniverse(state);
                plan.scanTable = high - low + 1 >= kSplitFrom && universe && !narrowedByIndex(state) &&
                                 detail::fillsArchive(connection, *universe, low, high);
            }
            if (high < low)
                return {};
            const std::int64_t span = high - low + 1;
            const auto count = static_cast<unsigned>(
                span < kSplitFrom ? 1 : partsFor(static_cast<std::size_t>(span), 1, kMostThreads));
            auto runParts = [&] {
                parts.assign(count, PassOutput{});
                std::vector<std::exception_ptr> failures(count);
                runInParts(count, [&](std::size_t k) {
                    try {
                        const std::int64_t from = low + span * static_cast<std::int64_t>(k) / count;
                        const std::int64_t to = low + span * static_cast<std::int64_t>(k + 1) / count - 1;
                        detail::runPass(db, served, plan, std::pair(from, to), parts[k]);
                    } catch (...) {
                        failures[k] = std::current_exception();
                    }
                });
                return std::none_of(failures.begin(), failures.end(), [](const auto& f) { return bool(f); });
            };
            if (!runParts())
                return {};
            if (std::any_of(parts.begin(), parts.end(), [](const PassOutput& o) { return o.oddPlanet; })) {
                plan.newestInPass = false; // a row the pass cannot place: the statement's clause keeps the newest
                if (!runParts())
                    return {};
            }
            done = std::none_of(parts.begin(), parts.end(), [](const PassOutput& o) { return o.unkeyable; });
            if (!done) {
                plan.kind = OrderKind::Database; // a value the keys cannot order: the database orders the rows
                plan.newestInPass = false;
            }
        }
        if (!done) {
            parts.assign(1, PassOutput{});
            detail::runPass(db, served, plan, std::nullopt, parts[0]);
        }
        if (std::any_of(parts.begin(), parts.end(), [](const PassOutput& o) { return !o.ok; }))
            return {};
        if (plan.newestInPass)
            parts = detail::newestOfParts(parts);
        return ResultBuilder::build(parts, plan);
    } catch (const std::exception&) {
        return {};
    }
}

RunOutcome runServerResult(storage::ServerConnection& server, const QueryState& state,
                           const storage::OwnPlanetRow* ownPlanet, std::optional<SortKey> sortKey,
                           std::optional<SortDirection> sortDirection, const RaidSetting& raid,
                           const std::optional<ArrivalClock>& atArrival)
{
    std::optional<Plan> planned = planOf(state, ownPlanet, sortKey, sortDirection, raid, atArrival);
    if (!planned)
        return {};
    Plan& plan = *planned;
    std::vector<PassOutput> parts(1);
    detail::runServerPass(server, state, plan, parts[0]);
    if (parts[0].oddPlanet) {
        plan.newestInPass = false; // a row the pass cannot place: the statement's clause keeps the newest
        parts.assign(1, PassOutput{});
        detail::runServerPass(server, state, plan, parts[0]);
    }
    if (parts[0].unkeyable) {
        plan.kind = OrderKind::Database; // a value the keys cannot order: the database orders the rows
        plan.newestInPass = false;
        parts.assign(1, PassOutput{});
        detail::runServerPass(server, state, plan, parts[0]);
    }
    if (!parts[0].ok)
        return {};
    if (plan.newestInPass)
        parts = detail::newestOfParts(parts);
    return ResultBuilder::build(parts, plan);
}

} // namespace talvir::browse
