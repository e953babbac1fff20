// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/NewestReports.h"

#include "common/Parallel.h"

#include <algorithm>
#include <tuple>

namespace talvir::browse::detail {

namespace {

std::uint64_t mixed(std::uint64_t x)
{
    // splitmix64's finaliser: every input bit moves every output bit.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint32_t planetHash(const ReportPlanet& p, std::string_view name)
{
    std::uint64_t h = mixed(static_cast<std::uint64_t>(p.uni));
    h = mixed(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.galaxy)) << 32 |
                   static_cast<std::uint32_t>(p.system)));
    h = mixed(h ^ static_cast<std::uint32_t>(p.position));
    h = mixed(h ^ std::hash<std::string_view>{}(name));
    return static_cast<std::uint32_t>(h);
}

bool samePlanet(const ReportPlanet& a, const ReportPlanet& b)
{
    return a.uni == b.uni && a.galaxy == b.galaxy && a.system == b.system && a.position == b.position;
}

// The slot count for `rows` rows: a power of two at least twice as large.
std::size_t slotsFor(std::size_t rows)
{
    std::size_t n = 16;
    while (n < rows * 2)
        n *= 2;
    return n;
}

// The slot that holds the row `same` accepts, or the free slot where it goes (linear probing).
template <class Same>
std::uint32_t& slotOf(std::vector<std::uint32_t>& slots, std::uint32_t spread, Same same)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = spread & mask;; i = (i + 1) & mask)
        if (slots[i] == 0 || same(slots[i] - 1))
            return slots[i];
}

// The slots made anew for `rows` rows and one more, row r's planet hash being spreadOf(r).
template <class SpreadOf>
void refill(std::vector<std::uint32_t>& slots, std::size_t rows, SpreadOf spreadOf)
{
    slots.assign(slotsFor(rows + 1), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t i = spreadOf(r) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(r + 1);
    }
}

// The shard of a planet: from the hash's high bits, as the slots take the low ones.
std::size_t shardOf(std::uint32_t spread, std::size_t shards)
{
    return static_cast<std::size_t>((std::uint64_t{spread} * shards) >> 32);
}

} // namespace

const std::string* NewestReports::intern(std::size_t k, std::string_view text)
{
    if (m_last[k] && *m_last[k] == text)
        return m_last[k];
    auto it = m_texts[k].find(text);
    if (it == m_texts[k].end())
        it = m_texts[k].emplace(text).first;
    return m_last[k] = &*it; // a node of the set: it keeps its place while the set grows
}

void NewestReports::offer(const ReportPlanet& planet, bool named, std::int64_t date, SortEntry entry, std::int64_t id,
                          const std::array<std::string_view, kTexts>& texts)
{
    Row row{planet, 0, date, id, entry, {}};
    for (std::size_t k = 0; k < kTexts; ++k)
        row.texts[k] = intern(k, texts[k]);
    if (!named) {
        m_unnamed.push_back(row);
        return;
    }
    row.spread = planetHash(planet, *row.texts[3]);
    if ((m_rows.size() + 1) * 2 > m_slots.size())
        refill(m_slots, m_rows.size(), [&](std::size_t r) { return m_rows[r].spread; });
    // Within a part one name is one interned string, so the names compare by address.
    std::uint32_t& slot = slotOf(m_slots, row.spread, [&](std::uint32_t r) {
        const Row& held = m_rows[r];
        return held.spread == row.spread && held.texts[3] == row.texts[3] && samePlanet(held.planet, planet);
    });
    if (slot == 0) {
        m_rows.push_back(row);
        slot = static_cast<std::uint32_t>(m_rows.size());
        return;
    }
    Row& held = m_rows[slot - 1];
    if (std::tie(date, id) > std::tie(held.date, held.id))
        held = row;
}

std::size_t NewestReports::memoryBytes() const
{
    std::size_t bytes = (m_rows.capacity() + m_unnamed.capacity()) * sizeof(Row) + m_slots.capacity() * 4;
    for (const auto& set : m_texts) {
        bytes += set.bucket_count() * sizeof(void*);
        for (const std::string& t : set)
            bytes += sizeof(t) + 2 * sizeof(void*) + (t.capacity() > 15 ? t.capacity() + 1 : 0);
    }
    return bytes;
}

// The merge of the parts (a friend of NewestReports, which keeps its rows to itself).
struct NewestMerge
{
    using Row = NewestReports::Row;

    static NewestShard shard(const std::vector<NewestReports>& parts, std::size_t shard, std::size_t shards)
    {
        std::vector<const Row*> newest;
        if (parts.size() == 1) {
            // One part holds each planet once already.
            for (const Row& row : parts[0].m_rows)
                if (shardOf(row.spread, shards) == shard)
                    newest.push_back(&row);
        } else {
            std::size_t rows = 0;
            for (const NewestReports& part : parts)
                rows += part.m_rows.size();
            std::vector<std::uint32_t> slots(slotsFor(rows / shards + 1), 0);
            for (const NewestReports& part : parts) {
                for (const Row& row : part.m_rows) {
                    if (shardOf(row.spread, shards) != shard)
                        continue;
                    if ((newest.size() + 1) * 2 > slots.size())
                        refill(slots, newest.size(), [&](std::size_t r) { return newest[r]->spread; });
                    // Across parts the names are different strings: they compare by their bytes.
                    std::uint32_t& slot = slotOf(slots, row.spread, [&](std::uint32_t r) {
                        const Row& held = *newest[r];
                        return held.spread == row.spread && samePlanet(held.planet, row.planet) &&
                               *held.texts[3] == *row.texts[3];
                    });
                    if (slot == 0) {
                        newest.push_back(&row);
                        slot = static_cast<std::uint32_t>(newest.size());
                    } else if (const Row*& held = newest[slot - 1];
                               std::tie(row.date, row.id) > std::tie(held->date, held->id)) {
                        held = &row;
                    }
                }
            }
        }
        for (const NewestReports& part : parts)
            for (const Row& row : part.m_unnamed)
                if (static_cast<std::size_t>(row.id % static_cast<std::int64_t>(shards) + shards) % shards == shard)
                    newest.push_back(&row);

        NewestShard out;
        out.entries.reserve(newest.size());
        std::array<std::unordered_set<const std::string*>, NewestReports::kTexts> seen;
        for (const Row* row : newest) {
            out.entries.push_back(row->entry);
            for (std::size_t k = 0; k < NewestReports::kTexts; ++k)
                if (seen[k].insert(row->texts[k]).second)
                    out.texts[k].push_back(*row->texts[k]);
        }
        std::sort(out.entries.begin(), out.entries.end());
        out.bytes = newest.capacity() * sizeof(void*) + out.entries.capacity() * sizeof(SortEntry);
        for (std::size_t k = 0; k < NewestReports::kTexts; ++k)
            out.bytes += seen[k].size() * 4 * sizeof(void*) + out.texts[k].capacity() * sizeof(std::string_view);
        return out;
    }
};

std::vector<NewestShard> newestOfAll(const std::vector<NewestReports>& parts, std::size_t shards)
{
    shards = std::max<std::size_t>(shards, 1);
    std::vector<NewestShard> out(shards);
    runInParts(shards, [&](std::size_t k) { out[k] = NewestMerge::shard(parts, k, shards); });
    return out;
}

} // namespace talvir::browse::detail
