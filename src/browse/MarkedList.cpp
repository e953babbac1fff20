// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/MarkedList.h"

#include <algorithm>
#include <string_view>

namespace talvir::browse {
namespace {

// Characters of a UTF-8 text (every byte but the continuation bytes 10xxxxxx starts one).
std::size_t characterCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

MarkPress MarkedList::press(int slot, const ResultSet& rows, std::size_t row, std::string_view ownPlanetText)
{
    // The lit row is always the last entry added: an add lights its own slot, every removal puts the light out.
    if (slot != kNoSlot && slot == m_highlightedSlot) {
        m_highlightedSlot = kNoSlot;
        if (!m_entries.empty())
            m_entries.pop_back();
        if (m_entries.empty())
            emptied();
        return MarkPress::TakenBack;
    }
    if (m_entries.size() >= kCapacity)
        return MarkPress::LimitReached;
    if (row >= rows.size())
        return MarkPress::NoRow;

    for (int j = 0; j < kLengthColumns; ++j) {
        auto& length = m_textLength[static_cast<std::size_t>(j)];
        length = std::max(length, rows.maxTextLength(j));
    }
    MarkedEntry entry{rows.copyRow(row), "От " + std::string(ownPlanetText), 0};
    entry.number = static_cast<std::int16_t>(m_entries.size() + 1);
    m_entries.push_back(std::move(entry));
    m_highlightedSlot = slot;
    return MarkPress::Added;
}

bool MarkedList::remove(std::size_t k)
{
    if (k >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(k));
    m_highlightedSlot = kNoSlot;
    if (m_entries.empty())
        emptied();
    return true;
}

void MarkedList::restore(std::vector<MarkedEntry> entries)
{
    if (entries.size() > kCapacity)
        entries.resize(kCapacity);
    m_entries = std::move(entries);
    m_highlightedSlot = kNoSlot;
    m_textLength.fill(0);
    for (const MarkedEntry& entry : m_entries)
        for (int j = 0; j < kLengthColumns; ++j) {
            auto& length = m_textLength[static_cast<std::size_t>(j)];
            length = std::max(length, characterCount(entry.row[static_cast<std::size_t>(j)]));
        }
}

std::size_t MarkedList::textLength(int column) const
{
    return column >= 0 && column < kLengthColumns ? m_textLength[static_cast<std::size_t>(column)] : 0;
}

void MarkedList::emptied()
{
    m_textLength.fill(0);
}

} // namespace talvir::browse
