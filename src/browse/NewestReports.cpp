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

std::uint32_t planetHash(std::int32_t uni, std::int16_t g, std::int16_t s, std::int16_t p, std::uint32_t name)
{
    const std::uint64_t place = std::uint64_t{static_cast<std::uint16_t>(g)} << 32 |
                                std::uint64_t{static_cast<std::uint16_t>(s)} << 16 | static_cast<std::uint16_t>(p);
    const std::uint64_t h = mixed(static_cast<std::uint32_t>(uni) ^ (std::uint64_t{name} << 32));
    return static_cast<std::uint32_t>(mixed(h ^ place));
}

template <class Row> bool samePlanet(const Row& a, const Row& b)
{
    return a.uni == b.uni && a.galaxy == b.galaxy && a.system == b.system && a.position == b.position;
}

// The slot count for `count` entries: a power of two at least twice as large.
std::size_t slotsFor(std::size_t count)
{
    std::size_t n = 16;
    while (n < count * 2)
        n *= 2;
    return n;
}

// The slot of the entry with hash `spread` that `same(number)` accepts, or the free slot where it goes.
template <class Slot, class Same> Slot& slotOf(std::vector<Slot>& slots, std::uint32_t spread, Same same)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = spread & mask;; i = (i + 1) & mask)
        if (slots[i].number == 0 || (slots[i].spread == spread && same(slots[i].number - 1)))
            return slots[i];
}

// Makes room for one entry more: the slots made anew for `count` entries and one more when they would fill.
template <class Slot, class SpreadOf>
void roomForOneMore(std::vector<Slot>& slots, std::size_t count, SpreadOf spreadOf)
{
    if ((count + 1) * 2 <= slots.size())
        return;
    slots.assign(slotsFor(count + 1), Slot{});
    const std::size_t mask = slots.size() - 1;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint32_t spread = spreadOf(n);
        std::size_t i = spread & mask;
        while (slots[i].number != 0)
            i = (i + 1) & mask;
        slots[i] = {spread, static_cast<std::uint32_t>(n + 1)};
    }
}

// The shard of a planet: from the hash's high bits, as the slots take the low ones.
std::size_t shardOf(std::uint32_t spread, std::size_t shards)
{
    return static_cast<std::size_t>((std::uint64_t{spread} * shards) >> 32);
}

} // namespace

std::uint32_t TextNumbers::add(std::string_view text)
{
    if (m_last != 0 && m_texts[m_last - 1] == text)
        return m_last - 1;
    const auto spread = static_cast<std::uint32_t>(mixed(std::hash<std::string_view>{}(text)));
    roomForOneMore(m_slots, m_texts.size(), [&](std::size_t n) { return m_hashes[n]; });
    HashSlot& slot = slotOf(m_slots, spread, [&](std::uint32_t n) { return m_texts[n] == text; });
    if (slot.number == 0) {
        m_texts.emplace_back(text);
        m_hashes.push_back(spread);
        slot = {spread, static_cast<std::uint32_t>(m_texts.size())};
    }
    m_last = slot.number;
    return slot.number - 1;
}

std::size_t TextNumbers::memoryBytes() const
{
    std::size_t bytes = m_texts.capacity() * sizeof(std::string) + m_hashes.capacity() * 4 + m_slots.capacity() * 8;
    for (const std::string& t : m_texts)
        bytes += t.capacity() > 15 ? t.capacity() + 1 : 0;
    return bytes;
}

void NewestReports::offer(const ReportPlanet& planet, bool named, std::int64_t date, SortEntry entry, std::int64_t id,
                          const std::array<std::string_view, kTexts>& texts)
{
    Row row{planet.uni, planet.galaxy, planet.system, planet.position, 0, {}, date, id, entry};
    for (std::size_t k = 0; k < kTexts; ++k)
        row.texts[k] = m_texts[k].add(texts[k]);
    if (!named) {
        m_unnamed.push_back(row);
        return;
    }
    row.spread = planetHash(row.uni, row.galaxy, row.system, row.position, m_texts[3].hash(row.texts[3]));
    m_shards[shardOf(row.spread, kShards)].push_back(row);
}

void NewestReports::expect(std::size_t rows)
{
    const std::size_t each = rows / kShards;
    for (auto& shard : m_shards)
        shard.reserve(each + each / 8 + 16);
}

std::size_t NewestReports::memoryBytes() const
{
    std::size_t bytes = m_unnamed.capacity() * sizeof(Row);
    for (const auto& shard : m_shards)
        bytes += shard.size() * sizeof(Row);
    for (const Texts& texts : m_texts)
        bytes += texts.memoryBytes();
    return bytes;
}

// The merge of the parts (a friend of NewestReports, which keeps its rows to itself).
struct NewestMerge
{
    using Row = NewestReports::Row;
    using Slot = NewestReports::Slot;
    struct Held
    {
        const Row* row;
        std::size_t part;
    };

    // Shards first .. last - 1 of every part into `out`.
    static void merge(const std::vector<NewestReports>& parts, std::size_t first, std::size_t last, bool unnamed,
                      NewestShard& out)
    {
        std::vector<Held> newest;
        std::vector<Slot> slots;
        // seen[p][k][n]: text n of column k of part p is among the texts already.
        std::vector<std::array<std::vector<bool>, NewestReports::kTexts>> seen(parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p)
            for (std::size_t k = 0; k < NewestReports::kTexts; ++k)
                seen[p][k].assign(parts[p].m_texts[k].size(), false);
        auto keep = [&](const Held& held) {
            out.entries.push_back(held.row->entry);
            for (std::size_t k = 0; k < NewestReports::kTexts; ++k) {
                auto mark = seen[held.part][k][held.row->texts[k]];
                if (!mark) {
                    mark = true;
                    out.texts[k].push_back(parts[held.part].m_texts[k].text(held.row->texts[k]));
                }
            }
        };
        std::size_t most = 0;
        for (std::size_t shard = first; shard < last; ++shard) {
            std::size_t rows = 0;
            for (const NewestReports& part : parts)
                rows += part.m_shards[shard].size();
            newest.clear();
            newest.reserve(rows);
            slots.assign(slotsFor(rows), Slot{});
            most = std::max(most, rows);
            for (std::size_t p = 0; p < parts.size(); ++p) {
                for (const Row& row : parts[p].m_shards[shard]) {
                    // Within a part a name is one number; across parts names are told apart by their bytes.
                    Slot& slot = slotOf(slots, row.spread, [&](std::uint32_t n) {
                        const Held& held = newest[n];
                        return samePlanet(*held.row, row) &&
                               (held.part == p ? held.row->texts[3] == row.texts[3]
                                               : parts[held.part].m_texts[3].text(held.row->texts[3]) ==
                                                     parts[p].m_texts[3].text(row.texts[3]));
                    });
                    if (slot.number == 0) {
                        newest.push_back({&row, p});
                        slot = {row.spread, static_cast<std::uint32_t>(newest.size())};
                    } else if (Held& held = newest[slot.number - 1];
                               std::tie(row.date, row.id) > std::tie(held.row->date, held.row->id)) {
                        held = {&row, p};
                    }
                }
            }
            for (const Held& held : newest)
                keep(held);
        }
        if (unnamed)
            for (std::size_t p = 0; p < parts.size(); ++p)
                for (const Row& row : parts[p].m_unnamed)
                    keep({&row, p});
        std::sort(out.entries.begin(), out.entries.end());
        out.bytes = most * sizeof(Held) + slotsFor(most) * sizeof(Slot) + out.entries.capacity() * sizeof(SortEntry);
        for (std::size_t k = 0; k < NewestReports::kTexts; ++k)
            out.bytes += out.texts[k].capacity() * sizeof(std::string_view);
    }
};

std::vector<NewestShard> newestOfAll(const std::vector<NewestReports>& parts, std::size_t threads)
{
    threads = std::clamp<std::size_t>(threads, 1, NewestReports::kShards);
    std::vector<NewestShard> out(threads);
    runInParts(threads, [&](std::size_t t) {
        const Piece piece = pieceOf(NewestReports::kShards, threads, t);
        NewestMerge::merge(parts, piece.begin, piece.end, t == 0, out[t]);
    });
    return out;
}

} // namespace talvir::browse::detail
