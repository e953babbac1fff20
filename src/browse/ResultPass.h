// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pass of a result (ResultIndex.h): the plan that says which order it keeps and whether it keeps
// "Только последние" itself, and one pass over the matching rows of one ID range, each on a read-only
// connection of its own, with its sort entries and width texts.
//
//   PassOutput out;
//   runPass(db, state, plan, std::pair(low, high), out);   // out.keyed sorted, out.texts the range's texts
#include "browse/ArrivalResources.h"
#include "browse/NewestReports.h"
#include "browse/QueryBuilder.h"
#include "browse/RaidFigures.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"
#include "storage/ServerConnection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace talvir::browse::detail {

constexpr std::size_t kWidthFields = ResultIndex::kLastWidthField - ResultIndex::kFirstWidthField + 1;
// Below this many IDs the pass runs on the calling thread alone; above it is split into ID ranges.
constexpr std::int64_t kSplitFrom = 200000;
constexpr unsigned kMostThreads = 4;

struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// The different texts of one width column.
struct TextCollector
{
    TextNumbers numbers;
    void add(std::string_view text) { numbers.add(text); }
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
    bool newestInPass = false; // "Только последние" kept by the pass itself, not by the statement's clause
    bool scanTable = false;    // each part reads its ID range of the table, no index (a universe that fills it)
    bool descending = false;   // direction of the database order (Time, Distance)
    bool byOwnDistance = false; // "По расстоянию": the own planet's distance comes first
    bool ownDescending = false; // its direction
    std::array<std::int16_t, 3> own{};
    RaidFlight raid;
    std::optional<ArrivalClock> arrival; // the profit key counts the resources on arrival
};

// One row of a keyed pass; the result is the records sorted by (key, id).
using Keyed = SortEntry;

struct PassOutput
{
    bool ok = false;
    bool unkeyable = false; // a value the key cannot stand for (a date not in the database's form): SQL order
    bool oddPlanet = false; // a planet or date the pass cannot tell its newest report by: the statement's clause
    std::vector<Keyed> keyed;
    NewestReports newest;          // Plan::newestInPass: the rows, texts and sort entries go here instead
    std::vector<std::int64_t> ids; // OrderKind::Database without the own distance
    std::array<TextCollector, kWidthFields> texts;
    std::size_t extraBytes = 0; // held on the way besides the vectors above
};

std::size_t vectorBytes(const auto& v)
{
    return v.capacity() * sizeof(v[0]);
}

// Runs one pass. `range` limits it to IDs low..high (a part of a split pass; no order clause then).
void runPass(const std::filesystem::path& db, const QueryState& state, const Plan& plan,
             const std::optional<std::pair<std::int64_t, std::int64_t>>& range, PassOutput& out);

// The same pass over every selected report of the alliance archive, streamed from the server in one statement.
// Throws storage::ServerError.
void runServerPass(storage::ServerConnection& server, const QueryState& state, const Plan& plan, PassOutput& out);

// Whether a quarter of the archive's reports at least are of `universe`, from a few spread over the IDs.
bool fillsArchive(storage::Connection& connection, const storage::Value& universe, std::int64_t low, std::int64_t high);

// The parts of a pass that kept the newest reports itself, as parts of its newest rows: each planet's newest
// over all ranges, sorted, with their texts.
std::vector<PassOutput> newestOfParts(std::vector<PassOutput>& parts);

} // namespace talvir::browse::detail
