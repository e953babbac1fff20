// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Только последние" inside the result's pass: of the rows a pass chooses, only the newest report of each
// planet stays, the planet being its universe, coordinates and planet name (the name byte for byte, so
// "Луна" and "луна" are two planets) and the newest the one with the latest date, then the highest ID. A pass
// read in a few ID ranges side by side keeps one NewestReports per range, which files each row under one of
// kShards shards by its planet's hash (a planet falls to one shard in every range). newestOfAll then takes the
// shards one by one, on a few threads side by side, each small enough for the processor's cache, and finds
// each planet's newest over every range; each thread gives its rows sorted by their sort entry together with
// the width texts of exactly those rows. A report without a planet name (NULL) is no planet's report: nothing
// outdoes it and it outdoes nothing, so it always stays.
//
//   NewestReports part;
//   part.offer({3, 1, 20, 5}, true, 20260615110000, {-20260615110000, -17}, 17, {"Анна", "--", "--", "Колония"});
//   part.offer({3, 1, 20, 5}, true, 20260615120000, {-20260615120000, -18}, 18, {"Анна", "--", "--", "Колония"});
//   part.offer({3, 1, 20, 5}, true, 20260616000000, {-20260616000000, -19}, 19, {"Вера", "--", "--", "колония"});
//   auto merged = newestOfAll({part}, 2);  // rows 18 and 19 (two planets), each from the thread that took the
//                                          // shard of its planet; "Анна" and "Вера" among the texts, and no
//                                          // text of row 17 unless a kept row has it too
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse::detail {

// A row's place in the list: its sort key, then its ID (both negated for a descending order).
struct SortEntry
{
    std::int64_t key;
    std::int64_t id;
    bool operator<(const SortEntry& other) const { return key != other.key ? key < other.key : id < other.id; }
};

struct ReportPlanet // the program's universes and coordinates are 16-bit numbers
{
    std::int32_t uni;
    std::int16_t galaxy, system, position;
};

struct HashSlot // open addressing: an entry's hash and its number + 1; 0 for a free slot
{
    std::uint32_t spread = 0;
    std::uint32_t number = 0;
};

// The different texts of a column, numbered as they come: add("Анна") == 0, add("Борис") == 1, add("Анна") == 0.
class TextNumbers
{
  public:
    std::uint32_t add(std::string_view text);
    const std::string& text(std::uint32_t n) const { return m_texts[n]; }
    std::uint32_t hash(std::uint32_t n) const { return m_hashes[n]; }
    std::size_t size() const { return m_texts.size(); }
    std::size_t memoryBytes() const;

  private:
    std::vector<std::string> m_texts;
    std::vector<std::uint32_t> m_hashes;
    std::vector<HashSlot> m_slots;
    std::uint32_t m_last = 0; // the number + 1 of the text before: most rows repeat it
};

class NewestReports
{
  public:
    static constexpr std::size_t kTexts = 4;   // the width texts: nic, aliance, metka, PlanetName (the name last)
    static constexpr std::size_t kShards = 64; // a million rows make shards of some 16,000 rows

    // One chosen row: its planet, whether it has a name (texts[3]), its date as a number that orders as the
    // date does, its place in the list, its ID and its width texts.
    void offer(const ReportPlanet& planet, bool named, std::int64_t date, SortEntry entry, std::int64_t id,
               const std::array<std::string_view, kTexts>& texts);
    // Room for about `rows` rows spread over the shards, so the shards do not grow by copying; address space
    // only until rows fill it.
    void expect(std::size_t rows);
    std::size_t memoryBytes() const; // the rows held (not the room kept for them) and the texts

  private:
    friend struct NewestMerge;
    using Slot = HashSlot;
    using Texts = TextNumbers;
    struct Row
    {
        std::int32_t uni;
        std::int16_t galaxy, system, position;
        std::uint32_t spread;                    // the planet's hash, the same in every part
        std::array<std::uint32_t, kTexts> texts; // numbers in m_texts
        std::int64_t date;
        std::int64_t id;
        SortEntry entry;
    };

    std::array<std::vector<Row>, kShards> m_shards; // the rows with a planet name, by the shard of their planet
    std::vector<Row> m_unnamed;                     // rows without a planet name, all kept
    std::array<Texts, kTexts> m_texts;
};

struct NewestShard
{
    std::vector<SortEntry> entries;                                         // sorted
    std::array<std::vector<std::string_view>, NewestReports::kTexts> texts; // of these rows (a text may repeat)
    std::size_t bytes = 0;                                                  // what the merge held on the way
};

// The newest row of each planet over all parts, merged on `threads` threads side by side, one NewestShard each.
// The texts point into the parts, which must outlive the result.
std::vector<NewestShard> newestOfAll(const std::vector<NewestReports>& parts, std::size_t threads);

} // namespace talvir::browse::detail
